#include "core/UDaneStartowe.h"

void TDaneStartowe::Zapisz(TDataManager *, int)
{
}
