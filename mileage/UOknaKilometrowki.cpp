/*
 * Registers the mileage windows with the main window: each action name is bound to a lambda that
 * opens a new window of its kind, and the vehicles' entry also passes &SamochodyForm. It also
 * gives the user dialog the function that lists a firm's employees by filtering on the firm's key.
 */
#include "mileage/UOknaKilometrowki.h"

#include "core/UMainForm.h"
#include "core/UUzytkownikForm.h"
#include "mileage/UCeleWyjazduForm.h"
#include "mileage/UKilometrowkiForm.h"
#include "mileage/UPracownicyForm.h"
#include "mileage/USamochodyForm.h"
#include "mileage/UTrasyForm.h"

namespace TOknaKilometrowki {

void Podlacz(TMainForm &AOkno)
{
    TMainForm *okno = &AOkno;
    AOkno.UstawAkcje(QList<TAkcjaOkna>{
        {QStringLiteral("ActionPokazPracownikow"), [okno] { return TPracownicyForm::Pokaz(okno); }},
        {QStringLiteral("ActionPokazSamochody"), [okno] { return TSamochodyForm::Pokaz(okno); }, &SamochodyForm},
        {QStringLiteral("ActionPokazTrasy"), [okno] { return TTrasyForm::Pokaz(okno); }},
        {QStringLiteral("ActionPokazCeleWyjazdu"), [okno] { return TCeleWyjazduForm::Pokaz(okno); }},
        {QStringLiteral("ActionPokazKilometrowka"), [okno] { return TKilometrowkiForm::Pokaz(okno); }},
    });
    // The user dialog's employee box offers the selected firm's employees.
    TUzytkownikForm::UstawListePracownikow([](TDataManager *ABaza, int AFirmaId) {
        TFiltrPracownik filtr;
        filtr.FirmaId = QString::number(AFirmaId);
        TListaTekstow lista;
        // When the list cannot be read, a single "Nie wybrano" item with key 0 is returned
        // instead.
        if (!TPracownikKontroler().PobierzListe(ABaza, &filtr, &lista))
            lista.Dodaj(TListaTekstow::NieWybrano, 0);
        return lista;
    });
}

} // namespace TOknaKilometrowki
