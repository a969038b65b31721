/*
 * Wires the main window's menu actions to the register windows and gives the firm switch its
 * picker; each entry names an action, the function that opens its window and, for some, a third
 * value handed to the main window as it stands.
 */
#include "core/UOknaRejestrow.h"
#include "core/UFirmyForm.h"
#include "core/UMainForm.h"
#include "core/UOkresyForm.h"
#include "core/UStawkiVatForm.h"
#include "core/UUstawieniaForm.h"
#include "core/UUzytkownicyForm.h"

namespace TOknaRejestrow {

void Podlacz(TMainForm &AOkno)
{
    TMainForm *okno = &AOkno;
    AOkno.UstawAkcje({
        {QStringLiteral("ActionPokazStawkiVat"), [okno] { return TStawkiVatForm::Pokaz(okno); }, &StawkiVatForm},
        {QStringLiteral("ActionPokazOkresy"), [okno] { return TOkresyForm::Pokaz(okno); }, &OkresyForm},
        {QStringLiteral("ActionPokazFirmyWlasne"),
         [okno] { return TFirmyForm::Pokaz(okno, 0, QStringLiteral("Firmy własne")); }},
        {QStringLiteral("ActionUzytkownicy"), [okno] { return TUzytkownicyForm::Pokaz(okno, 0); }, &UzytkownicyForm},
        {QStringLiteral("ActionPokazUstawienia"),
         [okno]() -> QWidget * {
             // The settings window is opened here rather than returned, so the action returns
             // nullptr; a failed read of the settings shows in a box instead of reaching the event
             // loop.
             Bezpiecznie(okno, [okno] {
                 TUstawienia ustawienia;
                 TUstawieniaKontroler().PobierzUstawieniaProgramu(okno->Baza(), &ustawienia);
                 TUstawieniaForm::Pokaz(ustawienia);
             });
             return nullptr;
         }},
    });
    // True only when the firms window closed with Accepted, that is, when a firm was chosen with
    // Użyj.
    AOkno.UstawWyborFirmy(
        [](TFirma &AFirma) { return TFirmyForm::Pokaz(AFirma, 0, QStringLiteral("Nasze firmy")) == QDialog::Accepted; });
}

} // namespace TOknaRejestrow
