/*
 * Builds the bill list window on the vehicle list base. The constructor adds the bill-date and
 * period chooser and the grid's context menu, then loads the chooser's choices and opens the list.
 * UstawFiltr turns the chooser's vehicle, driver, dates and period into the bill filter, and
 * KolumnySzybkiegoFiltru names the columns the quick filter searches.
 */
#include "documents/URachunkiForm.h"

#include "core/UMainForm.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

QPointer<QWidget> RachunkiForm;

TRachunkiForm::TRachunkiForm(TDataManager *ABaza, QWidget *parent) : TListaPojazduForm(ABaza, Tytul, parent)
{
    // The chooser must exist before WczytajWybor loads its choices into it.
    ZbudujWybor(this, m_baza, QStringLiteral("Data rachunku"), QStringLiteral("Okres rachunku"));
    ZbudujMenu();
    Bezpiecznie(this, [this] { WczytajWybor(m_baza); });
    Otworz();
}

TRachunkiForm *TRachunkiForm::Pokaz(QWidget *)
{
    auto *okno = new TRachunkiForm(MainForm->Baza());
    MainForm->DodajOkno(okno)->showMaximized();
    // RachunkiForm is a QPointer, so it turns null once this window is destroyed.
    RachunkiForm = okno;
    return okno;
}

void TRachunkiForm::ZbudujMenu()
{
    PopupMenuRachunki = ZbudujMenuPodreczne(this, "PopupMenuRachunki");
    MenuItemUstawieniaSiatkiDanych =
        NowaAkcja(this, QStringLiteral("Ustawienia siatki danych"), "MenuItemUstawieniaSiatkiDanych", -1);
    MenuItemResetujUstawieniaSiatki =
        NowaAkcja(this, QStringLiteral("Resetuj ustawienia siatki danych"), "MenuItemResetujUstawieniaSiatki", -1);
    connect(MenuItemUstawieniaSiatkiDanych, &QAction::triggered, this, [this] { Grid->showColumnsDialog(); });
    connect(MenuItemResetujUstawieniaSiatki, &QAction::triggered, this, &TRachunkiForm::ResetujUkladGrida);
    PopupMenuRachunki->addAction(MenuItemUstawieniaSiatkiDanych);
    PopupMenuRachunki->addAction(MenuItemResetujUstawieniaSiatki);
}

void TRachunkiForm::UstawFiltr(TFiltrRachunek &AFiltr)
{
    UstawFiltrWyboru(AFiltr.PojazdId, AFiltr.PracownikId, AFiltr.DataRachunkuOd, AFiltr.DataRachunkuDo, AFiltr.OkresId,
                     KomunikatBrakOkresu);
}

QList<QPair<QString, QString>> TRachunkiForm::KolumnySzybkiegoFiltru() const
{
    // Each pair is a caption and a column of the list's query; firma_nazwa and
    // sam_nr_rejestracyjny come from the joined contractor and vehicle.
    return {{QStringLiteral("Wg. Nr. rachunku."), QStringLiteral("rach_numer_rachunku")},
            {QStringLiteral("Wg. kontrahenta"), QStringLiteral("firma_nazwa")},
            {QStringLiteral("Wg. nr rej."), QStringLiteral("sam_nr_rejestracyjny")}};
}
