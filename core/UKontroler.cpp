#include "core/UKontroler.h"
#include "core/UDataManager.h"

#include "platform/db/Transaction.h"

void TKontroler::Rozpocznij(TDataManager *ABaza)
{
    ABaza->Polaczenie().defaultTransaction().start();
}

void TKontroler::Zatwierdz(TDataManager *ABaza)
{
    ABaza->Polaczenie().defaultTransaction().commit();
}

void TKontroler::Wycofaj(TDataManager *ABaza) noexcept
{
    try {
        ABaza->Polaczenie().defaultTransaction().rollback();
    } catch (...) {
        // The connection is gone: nothing of the transaction survives.
    }
}
