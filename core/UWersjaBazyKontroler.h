#pragma once

#include "core/URejestr.h"
#include "core/UWersjaBazyModel.h"

// The controller of the schema version row.
class TWersjaBazyKontroler : public TKontrolerRejestru<TWersjaBazy, TFiltrWersjaBazy>
{
public:
    TWersjaBazyKontroler();

    // Runs the lines as one script in a transaction of its own.
    bool WykonajSkrypt(TDataManager *ABaza, const QStringList &ListaSql);
};
