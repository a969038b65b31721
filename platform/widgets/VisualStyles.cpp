/*
 * Turns the named colour schemes of Schemes into an application look. apply() finds the scheme by
 * name, makes Fusion the style, then sets a palette derived from the scheme's four colours and a
 * style sheet for tool tips. paletteOf() fills the roles the scheme does not name by mixing,
 * lightening or darkening those colours. Whether the window colour is dark chooses the direction
 * of those shades. names() and notFoundText() serve the style choice and its message.
 */
#include "platform/widgets/VisualStyles.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <array>
#include <cstdlib>

namespace {

// Four colours per scheme, as hex strings that QColor parses; the name is what find() matches and
// names() lists.
struct Scheme
{
    const char *name;
    const char *window; // window and button faces
    const char *base;   // entry fields and lists
    const char *text;
    const char *accent; // selection, links
};

// The order here is the order names() gives and the order find() searches in.
constexpr std::array<Scheme, 39> Schemes{{
    {"Amakrits", "#3b3530", "#2b2622", "#e8ddd0", "#c8963c"},
    {"Amakrits Kamri", "#35302c", "#28231f", "#eadfd2", "#b07d4a"},
    {"Aqua Graphite", "#4a4f55", "#3a3e43", "#e6e9ec", "#5fa8d3"},
    {"Aqua Light Slate", "#dde3ea", "#ffffff", "#1e2630", "#4a90c8"},
    {"Auric", "#2e2a22", "#221f19", "#f0e6c8", "#d4a62a"},
    {"Smokey Quartz Kamri", "#4b4845", "#3a3836", "#ecebe9", "#c59a6d"},
    {"Slate Classico", "#d9dde3", "#f5f6f8", "#1f252c", "#5a7390"},
    {"Light", "#f0f0f0", "#ffffff", "#1a1a1a", "#3b7dd8"},
    {"Silver", "#e1e3e6", "#ffffff", "#202326", "#7a8ca3"},
    {"Luna", "#ece9d8", "#ffffff", "#000000", "#316ac5"},
    {"Obsidian", "#2b2d30", "#1e1f22", "#e2e4e7", "#4e8fd6"},
    {"Metropolis UI Green", "#f3f3f3", "#ffffff", "#1d1d1d", "#3a9a3a"},
    {"Metropolis UI Blue", "#f3f3f3", "#ffffff", "#1d1d1d", "#1e88e5"},
    {"Metropolis UI Dark", "#2d2d30", "#1e1e1e", "#f1f1f1", "#3399ff"},
    {"Metropolis UI Black", "#111111", "#000000", "#f0f0f0", "#2e8bff"},
    {"TabletDark", "#252526", "#1b1b1c", "#e8e8e8", "#0a84ff"},
    {"Glossy", "#1f2226", "#15171a", "#eceff2", "#4aa3df"},
    {"Jet", "#1a1a1a", "#0f0f0f", "#e6e6e6", "#e07b00"},
    {"Diamond", "#eef2f6", "#ffffff", "#1b2430", "#5b8fd0"},
    {"Sterling", "#e6e6e8", "#fbfbfc", "#222222", "#6d7f99"},
    {"Coral", "#f7ece8", "#ffffff", "#2a1e1b", "#e0604a"},
    {"Emerald", "#2c3b33", "#1f2a24", "#e3efe7", "#2fbf71"},
    {"Emerald Light Slate", "#e2e8e4", "#ffffff", "#1c2620", "#2e9c63"},
    {"Lavender Classico", "#e6e1ef", "#fbfaff", "#241f30", "#7b5fb5"},
    {"Radiant", "#f4f6f8", "#ffffff", "#1a1f25", "#ff8c1a"},
    {"Sky", "#dbeaf7", "#ffffff", "#14283c", "#2d8ae0"},
    {"Sapphire Kamri", "#1f2a3d", "#162032", "#e1e8f3", "#4c7fd9"},
    {"Tablet Light", "#f5f5f5", "#ffffff", "#1e1e1e", "#0078d7"},
    {"Turquoise Gray", "#dfe4e5", "#ffffff", "#1d2527", "#1aa6a6"},
    {"Glow", "#242529", "#1a1b1e", "#e9eaee", "#49c2f2"},
    {"Vapor", "#2a2633", "#1f1c27", "#ece6f5", "#c46bd9"},
    {"Copper", "#3a2e28", "#2b221e", "#f0e2d8", "#c87533"},
    {"Onyx Blue", "#23262b", "#181a1e", "#e4e8ee", "#3c8ce7"},
    {"Windows10", "#f0f0f0", "#ffffff", "#000000", "#0078d7"},
    {"Windows10 Blue", "#1f3b5c", "#173049", "#eaf2fb", "#4da3ff"},
    {"Windows10 Dark", "#2b2b2b", "#1f1f1f", "#f0f0f0", "#0078d7"},
    {"Windows10 Green", "#1f4a33", "#173b28", "#e8f5ee", "#46c47e"},
    {"Windows10 Purple", "#3d2a55", "#311f47", "#f0e9f9", "#b07de8"},
    {"Windows10 SlateGray", "#3b4550", "#2f3741", "#e9edf1", "#7fa1c3"},
}};

const Scheme *find(const QString &name)
{
    // A linear search ignoring case; the first scheme whose name matches wins, and an unknown name
    // gives nullptr.
    for (const Scheme &s : Schemes) {
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

QColor mix(const QColor &a, const QColor &b, qreal shareOfB)
{
    // Each channel moves the given share of the way from a to b: 0 keeps a, 1 gives b, and mixing
    // 0 with 255 at 0.5 gives qRound(127.5) = 128. Alpha is not carried over, so the result is
    // opaque.
    const auto m = [shareOfB](int x, int y) { return qRound(x + (y - x) * shareOfB); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// The accent moved away from the background until text in it reads well.
QColor readableOn(QColor accent, const QColor &background)
{
    const bool dark = background.lightness() < 128;
    // At most eight steps of 25 percent, so the loop ends even when a lightness gap of 100 is
    // never reached. On a dark background the accent is lightened, on a light one darkened.
    for (int i = 0; i < 8 && std::abs(accent.lightness() - background.lightness()) < 100; ++i)
        accent = dark ? accent.lighter(125) : accent.darker(125);
    return accent;
}

QPalette paletteOf(const Scheme &s)
{
    const QColor window(QLatin1String(s.window));
    const QColor base(QLatin1String(s.base));
    const QColor text(QLatin1String(s.text));
    const QColor accent(QLatin1String(s.accent));
    // Lightness under 128 counts as dark and decides which way the derived shades go.
    const bool dark = window.lightness() < 128;
    // Buttons stand a little off the window colour: 20 percent lighter on dark schemes, 4 percent
    // darker on light ones.
    const QColor button = dark ? window.lighter(120) : window.darker(104);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, mix(base, window, 0.5));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, mix(text, base, 0.5));
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::red));
    p.setColor(QPalette::Light, button.lighter(dark ? 135 : 120));
    p.setColor(QPalette::Midlight, button.lighter(dark ? 118 : 110));
    p.setColor(QPalette::Mid, button.darker(dark ? 120 : 135));
    p.setColor(QPalette::Dark, button.darker(dark ? 150 : 180));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, accent);
    // Selected text is white on an accent of lightness under 150 and black on a lighter one.
    p.setColor(QPalette::HighlightedText, accent.lightness() < 150 ? QColor(Qt::white) : QColor(Qt::black));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Link, readableOn(accent, window));
    p.setColor(QPalette::LinkVisited, readableOn(accent, window).darker(dark ? 90 : 115));

    // Disabled text sits 55 percent of the way from the text colour to the window colour.
    const QColor disabledText = mix(text, window, 0.55);
    // These calls set only the Disabled group. They must come after the calls above, which set
    // every group and would otherwise overwrite them.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, mix(accent, window, 0.5));
    return p;
}

// Fills %1, %2 and %3 with the scheme's text, base and accent strings, the same colours the
// palette is built from.
QString styleSheetOf(const Scheme &s)
{
    // Tool tips keep a palette of their own; this brings them into the look.
    return QStringLiteral("QToolTip { color: %1; background-color: %2; border: 1px solid %3; }")
        .arg(QLatin1String(s.text), QLatin1String(s.base), QLatin1String(s.accent));
}

} // namespace

namespace VisualStyles {

QString notFoundText(const QString &name)
{
    // Every "%s" in the message is replaced by the name.
    return QString::fromLatin1(NotFoundMessage).replace(QLatin1String("%s"), name);
}

QStringList names()
{
    QStringList list;
    for (const Scheme &s : Schemes)
        list << QString::fromLatin1(s.name);
    return list;
}

bool apply(const QString &name)
{
    // qobject_cast gives null when the application object is only a QCoreApplication or
    // QGuiApplication, or when there is none; apply() then answers false without changing
    // anything.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const Scheme *scheme = find(name);
    if (!app || !scheme)
        return false;
    // With a style sheet in force QApplication::style() answers the sheet's
    // wrapper, so the Fusion style put in place is remembered instead.
    static QPointer<QStyle> fusion;
    // Fusion is created once and kept, and QApplication::setStyle takes ownership of it. If that
    // style is deleted the QPointer turns null and the next call makes a new one. If Fusion cannot
    // be created, the style stays as it is but the palette and sheet are still set.
    if (!fusion) {
        fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        if (fusion)
            QApplication::setStyle(fusion);
    }
    QApplication::setPalette(paletteOf(*scheme));
    app->setStyleSheet(styleSheetOf(*scheme));
    return true;
}

} // namespace VisualStyles
