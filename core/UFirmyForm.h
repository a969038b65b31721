#pragma once

#include "core/UFirmaForm.h"

#include <QPointer>

class QAction;

// The list of the own firms (kind 0): add, edit, delete, the default firm,
// and, shown modally, the picker of the main window's firm switch.
//
// Deleting never removes the firm the program works in nor the default
// firm, and leaves at least one firm in the list.
class TFirmyForm : public TListaRejestruForm<TFirmaKontroler, TFirmaForm>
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

    // The kind of firm listed, as text ("0": own firms).
    QString RodzajFirma;

    QPushButton *ButtonUstawDomyslna = nullptr;
    QAction *ActionUstawDomyslna = nullptr;

    static inline const QString JednaFirma =
        QStringLiteral("Co najmniej jedna firma musi być na liście - możesz ją edytować aby zmienić dane");
    static inline const QString FirmaWUzyciu =
        QStringLiteral("Nie można usunąć firmy, w której właśnie pracujesz.");
    static inline const QString FirmaDomyslna =
        QStringLiteral("Nie można usunąć firmy domyślnej - najpierw ustaw jako domyślną inną firmę.");
    static inline const QString KomunikatBrakWyboru = QStringLiteral("Nie wybrano firmy.");

protected:
    void UstawFiltr(TFiltrFirma &AFiltr) override { AFiltr.Rodzaj = RodzajFirma; }
    std::unique_ptr<TFirmaForm> NowyDialog(const TFirma *ARekord) override
    {
        return std::make_unique<TFirmaForm>(m_baza, ARekord, RodzajFirma, this);
    }
    QList<QPair<QString, QString>> KolumnySzybkiegoFiltru() const override;
    bool MoznaUsunacWybrane(const QList<QVariant> &AKlucze) override;
    bool MoznaUsunac(int AKlucz) override;
    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }
    QString BrakWyboru() const override { return KomunikatBrakWyboru; }

private:
    // Why the firm may not go (empty when it may).
    QString PowodOdmowy(int AKlucz, int ADomyslna) const;
};

// The own-firm list opened last from the main window (cleared when it closes).
extern QPointer<QWidget> FirmyForm;
