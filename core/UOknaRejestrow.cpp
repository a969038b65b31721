#include "core/UOknaRejestrow.h"
#include "core/UMainForm.h"

namespace TOknaRejestrow {

void Podlacz(TMainForm &)
{
    // The registers' list windows are attached here as they are built.
}

} // namespace TOknaRejestrow
