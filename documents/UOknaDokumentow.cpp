/*
 * Binds three main-window actions to the windows that open the bills, the contractor list and the
 * PIT statements. Each lambda builds its window only when the action fires.
 */
#include "documents/UOknaDokumentow.h"

#include "core/UMainForm.h"
#include "documents/UEwidencjePitForm.h"
#include "documents/UKontrahenciForm.h"
#include "documents/URachunkiForm.h"

namespace TOknaDokumentow {

void Podlacz(TMainForm &AOkno)
{
    TMainForm *okno = &AOkno;
    // The bills and statements entries pass the pointer their single window is kept in; the
    // contractors entry passes none.
    AOkno.UstawAkcje(QList<TAkcjaOkna>{
        {QStringLiteral("ActionPokazRachunki"), [okno] { return TRachunkiForm::Pokaz(okno); }, &RachunkiForm},
        {QStringLiteral("ActionPokazKontrahenta"),
         [okno] { return TKontrahenciForm::Pokaz(okno, 1, QStringLiteral("Kontrahenci")); }},
        {QStringLiteral("ActionPokazEwidencjePit"), [okno] { return TEwidencjePitForm::Pokaz(okno); },
         &EwidencjePitForm},
    });
}

} // namespace TOknaDokumentow
