#include "core/UWersjaBazyHelper.h"
#include "core/UAppHelper.h"
#include "core/UBlad.h"
#include "core/UDaneStartowe.h"
#include "core/UDataManager.h"
#include "core/UDsManager.h"
#include "core/UGlobalnyHelper.h"
#include "core/USchematBazy.h"
#include "core/UTransakcjaZapisu.h"
#include "core/UWersjaBazyKontroler.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <thread>

namespace {

const QString TabelaWersji = QStringLiteral("wersjabazy");
// The pause before a try again after a refusal the engine gives at once, not after a lock wait.
constexpr std::chrono::milliseconds PrzerwaPrzedPonowieniem{100};

// The version rows (flag 1) as the connection sees them now.
QList<TWersjaBazy> wierszeWersji(TDataManager *baza)
{
    TDsManager ds(baza->Polaczenie());
    ds.ZapytanieSQL(QStringLiteral(" SELECT wer_id,wer_numer_aktualny FROM wersjabazy WHERE wer_flaga = 1"));
    ds.Open();
    QList<TWersjaBazy> wiersze;
    const fbdb::Dataset &d = ds.Kwerenda().data();
    for (int r = 0; r < d.recordCount(); ++r) {
        TWersjaBazy w;
        w.Id = d.asInt(r, 0);
        w.NumerAktualny = d.asInt(r, 1);
        w.Flaga = 1;
        wiersze << w;
    }
    return wiersze;
}

// Whether any table of the program other than the version table is there.
bool saTabeleProgramu(fbdb::Connection &c)
{
    for (const auto &t : TSchematBazy::Tabele())
        if (t.Nazwa != TabelaWersji && TSchematBazy::IstniejeTabela(c, t.Nazwa))
            return true;
    return false;
}

} // namespace

bool TWersjaBazyHelper::SprawdzWersjeBazy(TDataManager *ABaza)
{
    return DoWersji(ABaza, WersjaProgramu);
}

bool TWersjaBazyHelper::DoWersji(TDataManager *ABaza, int AWersjaDocelowa)
{
    m_baza = ABaza;
    return WyrownajWersje(OdczytajWersje(ABaza), std::min(AWersjaDocelowa, int(WersjaProgramu)));
}

int TWersjaBazyHelper::OdczytajWersje(TDataManager *ABaza)
{
    fbdb::Connection &c = ABaza->Polaczenie();
    try {
        const auto wczytaj = [&] {
            return TSchematBazy::IstniejeTabela(c, TabelaWersji) ? wierszeWersji(ABaza) : QList<TWersjaBazy>();
        };
        QList<TWersjaBazy> wiersze = wczytaj();
        // A station upgrading the database at this moment commits a step's
        // version before it makes the next step's tables: tables found after
        // no row was read mean that the row is there now.
        if (wiersze.isEmpty() && saTabeleProgramu(c))
            wiersze = wczytaj();
        // -999 marks a version that is not known: like no row at all.
        if (wiersze.size() == 1 && wiersze.front().NumerAktualny != -999)
            return wiersze.front().NumerAktualny;
        if (wiersze.size() == 1)
            wiersze.clear();
        // No version row is a new database only when none of the other tables is there;
        // anything else would seed every row a second time.
        if (wiersze.isEmpty() && !saTabeleProgramu(c))
            return 0;
    } catch (const std::exception &e) {
        throw TBlad(BladOdczytuWersji, QString::fromUtf8(e.what()));
    }
    throw TBlad(BladOdczytuWersji);
}

bool TWersjaBazyHelper::WyrownajWersje(int AWersjaWBazie, int AWersjaDocelowa)
{
    // A newer schema than the program's is used as it is found.
    for (int k = std::max(AWersjaWBazie, 0) + 1; k <= AWersjaDocelowa; ++k)
        UstawDoWersji(k);
    return true;
}

bool TWersjaBazyHelper::UstawDoWersji(int AWersjaWymagana)
{
    if (AWersjaWymagana < 1 || AWersjaWymagana > WersjaProgramu)
        return true;
    try {
        ZapiszKrok(AWersjaWymagana);
    } catch (const TBlad &e) {
        throw TBlad(BladAktualizacji.arg(AWersjaWymagana) + u'\n' + e.Tekst(), e.Przyczyna(), e.Kod());
    } catch (const std::exception &e) {
        throw TBlad(BladAktualizacji.arg(AWersjaWymagana), QString::fromUtf8(e.what()));
    }
    return true;
}

QStringList TWersjaBazyHelper::Skrypt(const QString &ANazwaSkryptu) const
{
    const QString plik =
        KatalogSkryptow.isEmpty() ? TAppHelper::DajSciezkeSkrtyptu(ANazwaSkryptu) : KatalogSkryptow + ANazwaSkryptu;
    const QFileInfo info(plik);
    if (!info.isFile())
        throw TBlad(BrakSkryptu.arg(plik));
    if (!info.isReadable())
        throw TBlad(BladOdczytuSkryptu.arg(plik));
    const QStringList linie = TGlobalnyHelper::WczytajZawartoscPlikuDoStringListy(plik);
    if (linie.isEmpty())
        throw TBlad(PustySkrypt.arg(plik));
    return linie;
}

void TWersjaBazyHelper::WykonajSkrypt(const QString &ANazwaSkryptu, const QStringList &ALinie)
{
    try {
        TWersjaBazyKontroler().WykonajSkrypt(m_baza, ALinie);
    } catch (const TBlad &e) {
        throw TBlad(BladSkryptu.arg(ANazwaSkryptu), e.Przyczyna(), e.Kod());
    }
}

void TWersjaBazyHelper::UtworzTabele(int AKrok, fbdb::Transaction &ARezerwacja)
{
    fbdb::Connection &c = m_baza->Polaczenie();
    for (const auto &t : TSchematBazy::Tabele())
        if (t.Krok == AKrok)
            TSchematBazy::UtworzTabele(c, t, t.Nazwa == TabelaWersji ? &ARezerwacja : nullptr);
}

void TWersjaBazyHelper::WykonajSkrypty(int AKrok)
{
    if (AKrok == 19) {
        Procedury();
    } else if (AKrok == 20) {
        Klucze();
    } else if (AKrok == 21 || AKrok == 22) {
        Procedury();
        Klucze();
    }
}

void TWersjaBazyHelper::Procedury()
{
    // The stored procedures: the whole file as one script.
    const QString nazwa = QStringLiteral("procedury_start.sql");
    WykonajSkrypt(nazwa, Skrypt(nazwa));
}

void TWersjaBazyHelper::Klucze()
{
    // The keys: each line a statement of its own. Every line may run again,
    // so a step stopped halfway is simply repeated.
    const QString nazwa = QStringLiteral("keys_start.sql");
    for (const QString &linia : Skrypt(nazwa))
        WykonajSkrypt(nazwa, {linia});
}

void TWersjaBazyHelper::ZapiszKrok(int AKrok)
{
    fbdb::Connection &c = m_baza->Polaczenie();
    // The stations take turns by the version table; the first step's turn
    // needs it first (made in the wait for the turn).
    const std::unique_ptr<TTransakcjaZapisu> tr = ZarezerwujWersje(c, AKrok == 1);

    const QList<TWersjaBazy> wiersze = wierszeWersji(m_baza);
    if (wiersze.size() > 1)
        throw TBlad(BladOdczytuWersji);
    if (!wiersze.isEmpty() && wiersze.front().NumerAktualny >= AKrok)
        return; // written meanwhile by another station; the transaction rolls back

    // The step's tables and scripts commit on their own, while this station
    // still holds the version table: another station making the same tables
    // or running the same scripts at the same moment would meet this one's
    // changes of the same objects (a table's key made by two stations at
    // once fails one of them: "too many keys defined for index").
    UtworzTabele(AKrok, tr->Transakcja());
    WykonajSkrypty(AKrok);
    c.clearStatementCache();

    TDaneStartowe::Zapisz(m_baza, AKrok);

    TWersjaBazyKontroler kontroler;
    if (wiersze.isEmpty()) {
        TWersjaBazy w;
        w.NumerAktualny = AKrok;
        w.NumerDopuszczalny = 1;
        w.Flaga = 1;
        kontroler.Dodaj(m_baza, &w);
    } else {
        TWersjaBazy w = wiersze.front();
        w.NumerAktualny = AKrok;
        w.NumerDopuszczalny = 1;
        kontroler.Aktualizuj(m_baza, &w);
    }
    tr->Zatwierdz();
}

std::unique_ptr<TTransakcjaZapisu> TWersjaBazyHelper::ZarezerwujWersje(fbdb::Connection &APolaczenie,
                                                                       bool AUtworzTabele) const
{
    // Another station upgrading at the same time waits here until this
    // station's step is written; a step that takes longer than one lock
    // time-out (indexes of a large table) is waited for again.
    const QDeadlineTimer limit{std::chrono::seconds(CzasOczekiwania)};
    for (;;) {
        try {
            // Made alone, with its keys, in one statement, the version table
            // is one whole table however many stations make it at once.
            if (AUtworzTabele)
                TSchematBazy::UtworzSamaTabele(APolaczenie, TSchematBazy::Tabela(TabelaWersji));
            APolaczenie.clearStatementCache();
            return std::make_unique<TTransakcjaZapisu>(APolaczenie, TTransakcjaZapisu::Rodzaj::Wlasna,
                                                       QStringList{TabelaWersji});
        } catch (const fbdb::DatabaseError &e) {
            // While another station's making of the version table is not
            // committed, making it here fails on its name, and reserving it
            // fails at once where the engine meets that station's row of the
            // table, which has no relation of its own yet (the engine takes it
            // for RDB$PAGES): e.g. a third station's CREATE TABLE still
            // waiting on the name when the first one's has just been
            // committed. That station's turn, waited for too.
            const bool wTworzeniu =
                AUtworzTabele && (e.isUniqueViolation() || e.hasCode(fbdb::codes::ReservedSystemTable));
            if (!e.isLockConflict() && !e.isLockTimeout() && !wTworzeniu)
                throw;
            if (limit.hasExpired())
                throw TBlad(BladOczekiwania.arg(CzasOczekiwania), QString(), e.code());
            if (wTworzeniu)
                std::this_thread::sleep_for(PrzerwaPrzedPonowieniem);
        }
    }
}
