#pragma once

#include <QDialog>

class QLabel;

// The about box: title, version, installation kind and the product's links.
class TOProgramieForm : public QDialog
{
    Q_OBJECT
public:
    explicit TOProgramieForm(QWidget *parent = nullptr);

    // The text of an installation kind of sql.ini; a kind that is not 0-2 is "nieznany (…)".
    static QString NazwaRodzajuInstalacji(const QString &ARodzajSerwera);

    QLabel *LabelNazwa;
    QLabel *LabelWersja;
    QLabel *LabelRodzajInstalacji;
    QLabel *LabelStronaProgramu;
    QLabel *LabelFirma;
};
