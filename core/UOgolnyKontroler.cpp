/*
 * Counts the records that would clash with a given one on one or two fields, compared
 * case-insensitively and optionally without surrounding spaces. The current record is excluded,
 * and the count can be limited to one firm. Table and column names are checked against an
 * identifier pattern before they enter the text. Values are bound as parameters, and conditions
 * whose value is empty are left out. The count goes into the filter and is also returned.
 */
#include "core/UOgolnyKontroler.h"
#include "core/UDataManager.h"
#include "core/UDsManager.h"
#include "core/UTekstHelper.h"

#include "platform/db/DatabaseError.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Table and column names enter the statement's text: only plain identifiers pass.
const QString &nazwa(const QString &n)
{
    // "KIEROWCY" or "ID_FIRMY" passes; a name with a space, quote or leading digit throws TBlad.
    static const QRegularExpression identyfikator(u"^[A-Za-z_][A-Za-z0-9_$]*$"_s);
    if (!identyfikator.match(n).hasMatch())
        throw TBlad(TKontroler::BladEdycjiDanych, u"Niedozwolona nazwa tabeli lub kolumny: \"%1\""_s.arg(n));
    return n;
}

} // namespace

int TOgolnyKontroler::SprawdzUnikalnyRekord(TDataManager *ABaza, TFiltrUnikalnyRekord *AFiltr)
{
    // With no database, no filter or a closed connection, 0 is returned and IloscRekordow is left
    // untouched.
    if (!ABaza || !AFiltr || !ABaza->Polaczenie().isOpen())
        return 0;
    const TFiltrUnikalnyRekord &f = *AFiltr;
    // "<> :id" leaves the record itself out, so saving an unchanged existing record does not count
    // as its own duplicate.
    QString sql = u" SELECT COUNT(*) FROM %1 WHERE %2 <> :id "_s.arg(nazwa(f.Tabela), nazwa(f.NazwaPolaId));
    if (!f.WartoscPolaFirmaId.isEmpty())
        sql += u" AND %1 = :firma "_s.arg(nazwa(f.NazwaPolaFirmaId));
    // UPPER under the database's WIN1250 folds the Polish letters as well as a-z.
    const QString porownanie = f.BezOdstepow ? u" AND UPPER(TRIM(%1)) = UPPER(TRIM(:%2)) "_s
                                             : u" AND UPPER(%1) = UPPER(:%2) "_s;
    // An empty value adds no condition; with both empty, every other record of the table, or of
    // the firm, is counted.
    if (!f.WartoscPola1.isEmpty())
        sql += porownanie.arg(nazwa(f.NazwaPola1), u"pole1"_s);
    if (!f.WartoscPola2.isEmpty())
        sql += porownanie.arg(nazwa(f.NazwaPola2), u"pole2"_s);

    TDsManager ds(ABaza->Polaczenie());
    ds.ZapytanieSQL(sql);
    fbdb::Statement &p = ds.Parametry();
    p.setText(u"id", f.WartoscPolaId);
    // The optional parameters exist only if their condition was added above, hence the checks.
    if (p.hasParam(u"firma"))
        p.setText(u"firma", f.WartoscPolaFirmaId);
    // The value is upper-cased before binding as well as by UPPER in SQL.
    if (p.hasParam(u"pole1"))
        p.setText(u"pole1", TTekstHelper::WielkieAZ(f.WartoscPola1));
    if (p.hasParam(u"pole2"))
        p.setText(u"pole2", TTekstHelper::WielkieAZ(f.WartoscPola2));
    try {
        ds.Open();
    } catch (const fbdb::DatabaseError &e) {
        throw TBlad(BladEdycjiDanych, e.message(), e.code());
    }
    const fbdb::Dataset &d = ds.Kwerenda().data();
    // Anything other than exactly one row gives 0.
    AFiltr->IloscRekordow = d.recordCount() == 1 ? d.asInt(0, 0) : 0;
    return AFiltr->IloscRekordow;
}
