#pragma once

#include <QString>
#include <QStringList>

// The program's named looks. Each name stands for Qt's Fusion style with a
// palette and a small style sheet of our own: dark names get dark colours,
// the others light ones. Names compare ignoring case.
namespace VisualStyles {

inline const QString DefaultName = QStringLiteral("Obsidian");

// The message for a name that names no style; "%s" stands for the name.
inline constexpr const char *NotFoundMessage = "Style '%s' not found";
QString notFoundText(const QString &name);

// Every name, in the order the style choice offers them.
QStringList names();

// Makes the named look the application's. An unknown name (or no
// QApplication) changes nothing and answers false.
bool apply(const QString &name);

} // namespace VisualStyles
