#include "core/UOknaRejestrow.h"
#include "core/UMainForm.h"
#include "core/UFirmyForm.h"
#include "core/UStawkiVatForm.h"
#include "core/UUzytkownicyForm.h"

namespace TOknaRejestrow {

void Podlacz(TMainForm &AOkno)
{
    TMainForm *okno = &AOkno;
    okno->UstawAkcje(QStringLiteral("ActionPokazStawkiVat"),
                     [okno] { okno->PokazJedno(StawkiVatForm, [okno] { return TStawkiVatForm::Pokaz(okno); }); });
    PodlaczOkresyIFirmy(AOkno);
    PodlaczUzytkownikowIUstawienia(AOkno);
}

} // namespace TOknaRejestrow
