#pragma once

#include "core/UArchiwizacja.h"

#include <QDialog>

class LedDisplay;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The archiving dialog: a backup of the database into a chosen folder,
// optionally zipped; remembers the folder and the zip choice. The window
// stays responsive while the backup runs.
class TArchiwizacjaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TArchiwizacjaForm(QWidget *parent = nullptr);

    QLineEdit *EditArchiwizacja;
    QCheckBox *CheckBoxPakuj;
    QLabel *LabelNazwaArchiwum;
    LedDisplay *LedDisplayPostep;
    QPushButton *ButtonArchiwizuj;
    QPushButton *ButtonWyjdz;

    void WykonajArchiwizacje();
    bool Trwa() const { return m_archiwizator.Trwa(); }

    static inline const QString BrakKatalogu = QStringLiteral("Wybierz katalog gdzie ma być zrobiona archiwizacja");

signals:
    void Zakonczono(bool AOk);

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void ZmianaKatalogu();

    TArchiwizator m_archiwizator;
    QStringList m_uzyte; // the names of this window's runs
};
