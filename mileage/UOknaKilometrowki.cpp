#include "mileage/UOknaKilometrowki.h"

#include "core/UMainForm.h"

namespace TOknaKilometrowki {

void Podlacz(TMainForm &AOkno)
{
    AOkno.UstawAkcje(QList<TAkcjaOkna>{});
}

} // namespace TOknaKilometrowki
