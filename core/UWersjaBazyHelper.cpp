#include "core/UWersjaBazyHelper.h"

bool TWersjaBazyHelper::SprawdzWersjeBazy(TDataManager *)
{
    // The schema and its upgrade steps are added with the registers' tables.
    return true;
}
