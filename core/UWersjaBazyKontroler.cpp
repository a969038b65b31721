/*
 * Describes the schema version register (table wersjabazy, key wer_id, three integer columns) for
 * the generic register controller, and adds a way to run a list of SQL lines over the database's
 * connection.
 */
#include "core/UWersjaBazyKontroler.h"

namespace {
TOpisRejestru<TWersjaBazy, TFiltrWersjaBazy> opis()
{
    TOpisRejestru<TWersjaBazy, TFiltrWersjaBazy> o;
    o.Tabela = QStringLiteral("wersjabazy");
    o.Klucz = QStringLiteral("wer_id");
    o.Id = &TWersjaBazy::Id;
    o.FiltrId = &TFiltrWersjaBazy::Id;
    o.Kolumny = {
        {QStringLiteral("wer_numer_aktualny"), &TWersjaBazy::NumerAktualny, &TFiltrWersjaBazy::NumerAktualny},
        {QStringLiteral("wer_numer_dopuszczalny"), &TWersjaBazy::NumerDopuszczalny, &TFiltrWersjaBazy::NumerDopuszczalny},
        {QStringLiteral("wer_flaga"), &TWersjaBazy::Flaga, &TFiltrWersjaBazy::Flaga},
    };
    return o;
}
} // namespace

TWersjaBazyKontroler::TWersjaBazyKontroler() : TKontrolerRejestru(opis()) {}

bool TWersjaBazyKontroler::WykonajSkrypt(TDataManager *ABaza, const QStringList &ListaSql)
{
    // A missing database or a closed connection gives false and nothing is run.
    if (!ABaza || !ABaza->Polaczenie().isOpen())
        return false;
    TDsManager ds(ABaza->Polaczenie());
    return ds.WykonajSkryptSQL(ListaSql);
}
