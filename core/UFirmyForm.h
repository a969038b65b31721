#pragma once

#include "core/UFirmaKontroler.h"
#include "core/UOknaRejestru.h"

#include <QPointer>

class QAction;
class TDataManager;
class TMainForm;

// The list of the own firms (kind 0): add, edit, delete, the default firm,
// and, shown modally, the picker of the main window's firm switch.
//
// Deleting never removes the firm the program works in nor the default
// firm, and leaves at least one firm in the list.
class TFirmyForm : public TListaForm
{
    Q_OBJECT
public:
    TFirmyForm(TDataManager *ABaza, int ARodzaj, QWidget *parent = nullptr);

    // Opens the list as a child window of the main window, titled ATytul.
    static TFirmyForm *Pokaz(QWidget *AOwner, int ARodzaj, const QString &ATytul);
    // Shows the list modally as a picker titled ATytul. On Accepted the chosen
    // firm has been copied into AObiekt; otherwise AObiekt is unchanged.
    // The picker does not close on "Użyj" without a firm to choose.
    static int Pokaz(TFirma &AObiekt, int ARodzaj, const QString &ATytul);

    // Makes the current row's firm the one default firm, after a question.
    void UstawDomyslna();
    // Deletes the selected firms after the checks and a question.
    void UsunFirmy();

    // The kind of firm listed, as text ("0": own firms).
    QString RodzajFirma;
    // The firm the picker confirmed.
    const TFirma &Wybrana() const { return m_wybrana; }

    QPushButton *ButtonUstawDomyslna = nullptr;
    QAction *ActionUstawDomyslna = nullptr;

    static inline const QString JednaFirma =
        QStringLiteral("Co najmniej jedna firma musi być na liście - możesz ją edytować aby zmienić dane");
    static inline const QString FirmaWUzyciu =
        QStringLiteral("Nie można usunąć firmy, w której właśnie pracujesz.");
    static inline const QString FirmaDomyslna =
        QStringLiteral("Nie można usunąć firmy domyślnej - najpierw ustaw jako domyślną inną firmę.");
    static inline const QString BrakWyboru = QStringLiteral("Nie wybrano firmy.");
    static inline const QString RekordUsuniety =
        QStringLiteral("Wybrany rekord nie istnieje już w bazie danych - lista zostanie odświeżona.");

public slots:
    // In the picker: confirms the current row's firm, or says why it cannot.
    void accept() override;

protected:
    fbdb::Query &Kwerenda() override { return m_kontroler.Kwerenda(); }
    TUkladGrida UkladGrida() const override { return TFirmaKontroler::UstawGrida(); }
    QString PoleKlucza() const override { return QStringLiteral("firma_id"); }
    void PobierzListe() override;
    int DodajRekord() override;
    bool EdytujRekord(int AKlucz) override;
    void UsunRekord(int AKlucz) override;
    bool MoznaUsunac(int AKlucz) override;
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }

    void keyPressEvent(QKeyEvent *e) override;

private:
    // Why the firm may not go (empty when it may), from what the grid shows.
    QString PowodOdmowy(int AKlucz, int ADomyslna) const;

    TDataManager *m_baza;
    TFirmaKontroler m_kontroler;
    TFirma m_wybrana;
};

// The own-firm list opened last from the main window (cleared when it closes).
extern QPointer<QWidget> FirmyForm;

namespace TOknaRejestrow {
// Makes the main window's "Okresy" open the one period list, "Firmy Własne"
// a new own-firm list each time, and its firm switch pick from the own firms.
void PodlaczOkresyIFirmy(TMainForm &AOkno);
} // namespace TOknaRejestrow
