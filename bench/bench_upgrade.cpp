// The program's first start (database file created and brought to the
// current schema version with its seed rows) and a later connect, through
// the program's own code path. Each figure comes with its baseline,
// measured in the same run and interleaved with it: for the first start,
// the same work bare (see BareFirstStart); for the connect, the bare attach
// and detach of the same database. The counters give the baseline
// ("base_ms") and the ratio of the two ("x_base").
#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "core/USchematBazy.h"
#include "core/UUstawieniaSql.h"
#include "core/UWersjaBazyHelper.h"
#include "tests/fixtures/CoreDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/FbApi.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include "bench/Paired.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstring>
#include <firebird/Interface.h>
#include <memory>
#include <sodium.h>
#include <vector>

namespace {

void useNewDataFolder()
{
    qputenv("TRASOMAT_COMMON_APPDATA", trs::test::newTempDir(QStringLiteral("appdata")).toUtf8());
}

// Attaches to the database file bare and detaches again.
void bareAttach(const QString &path)
{
    fbdb::Connection c;
    c.open(trs::test::embeddedSettings(path));
    c.close();
}

// The lines of a script of the program's sql/ folder that are neither
// blank nor comments (";" first), trimmed.
QStringList scriptLines(const QString &name)
{
    QFile f(TAppHelper::DajSciezkeSkrtyptu(name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + name.toStdString());
    QTextStream in(&f);
    QStringList lines;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (const QString t = line.trimmed(); !t.isEmpty() && !line.startsWith(u';'))
            lines << t;
    }
    return lines;
}

// The statements of script lines: a statement ends with the line that
// ends with the terminator, ";" until "SET TERM" changes it, or with the
// last line.
QStringList statements(const QStringList &lines)
{
    QStringList out;
    QString term = QStringLiteral(";"), current;
    for (const QString &line : lines) {
        if (line.startsWith(u"SET TERM ", Qt::CaseInsensitive)) {
            term = line.mid(9).section(u' ', 0, 0);
            continue;
        }
        current += line;
        if (line.endsWith(term)) {
            current.chop(term.size());
            out << current;
            current.clear();
        } else {
            current += u'\n';
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

// The first start done bare through the Firebird API: the database created
// (page size 4096, WIN1250), attached, and every upgrade step run as the
// program runs it: the tables of the step (CREATE TABLE, its primary key,
// generator and trigger, each committed on its own), then, in a
// transaction that reserves the version table, the step's scripts from
// sql/ (the stored procedures as one transaction, each line of the keys in
// a transaction of its own), its seed rows and its version; then detached.
// The seed rows are those the program writes, copied once out of a
// database it upgraded, and inserted one by one as it inserts them; the
// administrator's password hash is computed anew. Left out is what the
// program adds around that work: the look-ups whether each object and seed
// row is already there, the reads of the version, the settings files.
class BareFirstStart
{
public:
    BareFirstStart()
    {
        const TUstawieniaSql u;
        m_create = TDataManager::UstawieniaPolaczenia(u);
        m_create.user = u.UzytkownikTworzenia;
        m_create.password = u.HasloTworzenia;
        m_attach = TDataManager::UstawieniaPolaczenia(u);
        fbdb::FbApi &api = fbdb::FbApi::forLibrary(m_attach.clientLibrary);
        m_master = api.master();
        m_util = api.util();
        m_provider = api.provider();
        readSeedRows();
    }
    ~BareFirstStart()
    {
        for (Seed &s : m_seeds)
            s.meta->release();
    }
    BareFirstStart(const BareFirstStart &) = delete;
    BareFirstStart &operator=(const BareFirstStart &) = delete;

    void run(const QString &path)
    {
        using namespace Firebird;
        ThrowStatusWrapper st(m_master->getStatus());
        open(&st, path, true)->detach(&st);
        IAttachment *att = open(&st, path, false);
        for (int step = 1; step <= TWersjaBazyHelper::WersjaProgramu; ++step) {
            for (const TDefinicjaTabeli &t : TSchematBazy::Tabele())
                if (t.Krok == step)
                    createTable(&st, att, t);
            ITransaction *version = startWrite(&st, att, "WERSJABAZY");
            if (step == 19 || step == 21 || step == 22)
                runScript(&st, att, statements(scriptLines(QStringLiteral("procedury_start.sql"))));
            if (step == 20 || step == 21 || step == 22)
                for (const QString &line : scriptLines(QStringLiteral("keys_start.sql")))
                    runScript(&st, att, statements({line}));
            for (const Seed &s : m_seeds)
                if (s.step == step)
                    insertSeed(&st, att, version, s);
            const QByteArray sql =
                step == 1 ? QByteArrayLiteral("INSERT INTO wersjabazy (wer_numer_aktualny, wer_numer_dopuszczalny,"
                                              " wer_flaga) VALUES (1, 1, 1)")
                          : QStringLiteral("UPDATE wersjabazy SET wer_numer_aktualny = %1, wer_numer_dopuszczalny = 1,"
                                           " wer_flaga = 1 WHERE wer_id = 1")
                                .arg(step)
                                .toUtf8();
            att->execute(&st, version, 0, sql.constData(), 3, nullptr, nullptr, nullptr, nullptr);
            version->commit(&st);
        }
        att->detach(&st);
        st.dispose();
    }

private:
    // Rows of a table that a step seeds, in the engine's message format.
    struct Seed
    {
        int step;
        QString table, key;
        Firebird::IMessageMetadata *meta = nullptr;
        std::vector<std::vector<unsigned char>> rows;
        int password = -1; // the field of the password hash
        QString columns;
    };

    // Creates the database file, or attaches to it, with the program's
    // parameters: its user, UTF8 for the client, dialect 3, the engine in
    // this process; a new database has pages of 4096 bytes and WIN1250.
    Firebird::IAttachment *open(Firebird::ThrowStatusWrapper *st, const QString &path, bool create)
    {
        using namespace Firebird;
        const fbdb::ConnectionSettings &s = create ? m_create : m_attach;
        IXpbBuilder *b = m_util->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
        if (!s.user.isEmpty())
            b->insertString(st, isc_dpb_user_name, s.user.toUtf8().constData());
        if (!s.password.isEmpty())
            b->insertString(st, isc_dpb_password, s.password.toUtf8().constData());
        b->insertString(st, isc_dpb_lc_ctype, "UTF8");
        b->insertInt(st, isc_dpb_sql_dialect, 3);
        b->insertString(st, isc_dpb_config, "Providers=Engine12");
        if (create) {
            b->insertInt(st, isc_dpb_page_size, 4096);
            b->insertString(st, isc_dpb_set_db_charset, "WIN1250");
        }
        const QByteArray file = path.toUtf8();
        IAttachment *att =
            create ? m_provider->createDatabase(st, file.constData(), b->getBufferLength(st), b->getBuffer(st))
                   : m_provider->attachDatabase(st, file.constData(), b->getBufferLength(st), b->getBuffer(st));
        b->dispose();
        return att;
    }

    // A writing read-committed transaction that waits 10 s for a lock, as
    // the program's, reserving `table` when one is given.
    Firebird::ITransaction *startWrite(Firebird::ThrowStatusWrapper *st, Firebird::IAttachment *att,
                                      const char *table = nullptr)
    {
        using namespace Firebird;
        IXpbBuilder *tpb = m_util->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
        tpb->insertTag(st, isc_tpb_write);
        tpb->insertTag(st, isc_tpb_wait);
        tpb->insertInt(st, isc_tpb_lock_timeout, 10);
        if (table) {
            tpb->insertString(st, isc_tpb_lock_write, table);
            tpb->insertTag(st, isc_tpb_protected);
        }
        ITransaction *tra = att->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
        tpb->dispose();
        return tra;
    }

    void runScript(Firebird::ThrowStatusWrapper *st, Firebird::IAttachment *att, const QStringList &statements)
    {
        Firebird::ITransaction *tra = startWrite(st, att);
        for (const QString &sql : statements)
            att->execute(st, tra, 0, sql.toUtf8().constData(), 3, nullptr, nullptr, nullptr, nullptr);
        tra->commit(st);
    }

    void createTable(Firebird::ThrowStatusWrapper *st, Firebird::IAttachment *att, const TDefinicjaTabeli &t)
    {
        QString key =
            QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (%2) USING INDEX %3").arg(t.Nazwa, t.Klucz, t.IndeksKlucza);
        if (!t.KolumnaUnikalna.isEmpty())
            key += QStringLiteral(", ADD UNIQUE (%1) USING INDEX %2").arg(t.KolumnaUnikalna, t.IndeksUnikalny);
        const QString ddl[] = {
            t.Ddl, key, QStringLiteral("CREATE SEQUENCE %1 START WITH 0").arg(t.Generator()),
            QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN"
                           " IF (NEW.%3 IS NULL) THEN NEW.%3 = GEN_ID(%4, 1); END")
                .arg(t.Wyzwalacz(), t.Nazwa.toUpper(), t.Klucz.toUpper(), t.Generator())};
        for (const QString &sql : ddl)
            runScript(st, att, {sql});
    }

    void insertSeed(Firebird::ThrowStatusWrapper *st, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                    const Seed &s)
    {
        using namespace Firebird;
        const QString marks = QStringList(s.columns.count(u',') + 1, QStringLiteral("?")).join(u',');
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                   .arg(s.table, s.columns, marks, s.key)
                                   .toUtf8();
        IStatement *insert = att->prepare(st, tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *out = insert->getOutputMetadata(st);
        std::vector<unsigned char> returned(out->getMessageLength(st));
        for (std::vector<unsigned char> row : s.rows) {
            if (s.password >= 0) {
                // The administrator's empty password, hashed as the program hashes it.
                char hash[crypto_pwhash_STRBYTES];
                if (crypto_pwhash_str_alg(hash, "", 0, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
                    throw std::runtime_error("password hash");
                unsigned char *p = row.data() + s.meta->getOffset(st, unsigned(s.password));
                const ISC_USHORT length = ISC_USHORT(std::strlen(hash));
                std::memcpy(p, &length, sizeof length);
                std::memcpy(p + sizeof length, hash, length);
            }
            insert->execute(st, tra, s.meta, row.data(), out, returned.data());
        }
        out->release();
        insert->free(st);
    }

    // The seed rows of a database the program upgraded (a copy of it), every
    // column but the key, in the order of their keys.
    void readSeedRows()
    {
        using namespace Firebird;
        const struct
        {
            int step;
            const char *table;
        } seeded[] = {{12, "uzytkownik"}, {13, "znacznik"}, {15, "ustawienia"},
                      {16, "stawkavat"},  {17, "firma"},    {17, "okres"}};
        const QString copy = trs::test::upgradedTemplate().copy();
        ThrowStatusWrapper st(m_master->getStatus());
        IAttachment *att = open(&st, copy, false);
        ITransaction *tra = att->startTransaction(&st, 0, nullptr);
        for (const auto &[step, table] : seeded) {
            Seed s;
            s.step = step;
            s.table = QString::fromLatin1(table);
            s.key = TSchematBazy::Tabela(s.table).Klucz;
            QStringList columns;
            {
                const QByteArray all = QStringLiteral("SELECT * FROM %1").arg(s.table).toUtf8();
                IStatement *stmt = att->prepare(&st, tra, 0, all.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
                IMessageMetadata *meta = stmt->getOutputMetadata(&st);
                for (unsigned i = 0; i < meta->getCount(&st); ++i) {
                    const QString name = QString::fromUtf8(meta->getField(&st, i)).toLower();
                    if (name != s.key)
                        columns << name;
                }
                meta->release();
                stmt->free(&st);
            }
            s.columns = columns.join(u',');
            if (s.table == u"uzytkownik")
                s.password = int(columns.indexOf(QStringLiteral("uz_haslo")));
            const QByteArray select =
                QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(s.columns, s.table, s.key).toUtf8();
            IStatement *stmt = att->prepare(&st, tra, 0, select.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
            IMessageMetadata *meta = stmt->getOutputMetadata(&st);
            IMetadataBuilder *builder = meta->getBuilder(&st);
            s.meta = builder->getMetadata(&st); // a copy of its own, that outlives the statement
            builder->release();
            std::vector<unsigned char> row(meta->getMessageLength(&st));
            IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
            while (rs->fetchNext(&st, row.data()) == IStatus::RESULT_OK)
                s.rows.push_back(row);
            rs->close(&st);
            meta->release();
            stmt->free(&st);
            m_seeds.push_back(std::move(s));
        }
        tra->commit(&st);
        att->detach(&st);
        st.dispose();
        QFile::remove(copy);
    }

    fbdb::ConnectionSettings m_create, m_attach;
    Firebird::IMaster *m_master = nullptr;
    Firebird::IUtil *m_util = nullptr;
    Firebird::IProvider *m_provider = nullptr;
    std::vector<Seed> m_seeds;
};

// What a database holds, to tell whether two first starts made the same:
// the number of rows of every table, and of the tables, fields, indexes,
// constraints, generators, triggers and procedures of its own; its
// version, character set and page size.
QString contents(const QString &path)
{
    fbdb::Connection c;
    c.open(trs::test::embeddedSettings(path));
    fbdb::Transaction tr(c, fbdb::Transaction::Mode::Read);
    const auto rows = [&](const QString &sql) {
        fbdb::Dataset d;
        fbdb::Statement(c, sql).fetchAll(tr, d);
        return d;
    };
    QStringList out;
    const fbdb::Dataset tables =
        rows(QStringLiteral("SELECT TRIM(rdb$relation_name) FROM rdb$relations WHERE rdb$system_flag = 0 ORDER BY 1"));
    for (int r = 0; r < tables.recordCount(); ++r) {
        const QString t = tables.asString(r, 0);
        out << t + u' ' + rows(QStringLiteral("SELECT COUNT(*) FROM ") + t).displayText(0, 0);
    }
    const char *const objects[] = {
        "SELECT COUNT(*) FROM rdb$relation_fields WHERE rdb$system_flag = 0",
        "SELECT COUNT(*) FROM rdb$indices WHERE rdb$system_flag = 0",
        "SELECT COUNT(*) FROM rdb$relation_constraints",
        "SELECT COUNT(*) FROM rdb$generators WHERE rdb$system_flag = 0",
        "SELECT COUNT(*) FROM rdb$triggers WHERE rdb$system_flag = 0",
        "SELECT COUNT(*) FROM rdb$procedures WHERE rdb$system_flag = 0",
        "SELECT MAX(wer_numer_aktualny) FROM wersjabazy",
        "SELECT MAX(rdb$character_set_name) FROM rdb$database",
        "SELECT mon$page_size FROM mon$database",
    };
    for (const char *sql : objects)
        out << rows(QString::fromLatin1(sql)).displayText(0, 0).trimmed();
    tr.commit();
    return out.join(u'\n');
}

// The first start (the database created, then connected to and brought to
// the current version), against the same work bare (BareFirstStart). Both
// make a database in a data folder of their own; that the two databases
// hold the same is checked once before the figures are taken.
void BM_FirstStart(benchmark::State &state)
{
    QString folder;
    const auto newFolder = [&] {
        // The data folder of the run before, which this benchmark made.
        if (!folder.isEmpty())
            QDir(TAppHelper::DajSciezkeDanychProgramu()).removeRecursively();
        useNewDataFolder();
        folder = qEnvironmentVariable("TRASOMAT_COMMON_APPDATA");
    };
    const auto ours = [&] {
        TDataManager baza;
        if (!baza.SprawdzUtworzBazeDanych() || !baza.PolaczZBaza())
            state.SkipWithError(baza.OstatniBlad().toStdString().c_str());
        baza.RozlaczZBaza();
    };
    newFolder();
    const auto failed = [&](const Firebird::FbException &e) {
        char text[1024];
        fbdb::FbApi::forLibrary(QString()).util()->formatStatus(text, sizeof text, e.getStatus());
        state.SkipWithError(text);
    };
    std::unique_ptr<BareFirstStart> bare;
    try {
        bare = std::make_unique<BareFirstStart>();
    } catch (const Firebird::FbException &e) {
        failed(e);
        return;
    }
    const auto baseline = [&] {
        TAppHelper::UtworzKatalogiDanych();
        try {
            bare->run(TAppHelper::DajSciezkeBazyDanych());
        } catch (const Firebird::FbException &e) {
            failed(e);
        }
    };
    ours();
    const QString made = contents(TAppHelper::DajSciezkeBazyDanych());
    newFolder();
    baseline();
    if (state.error_occurred())
        return;
    if (contents(TAppHelper::DajSciezkeBazyDanych()) != made) {
        state.SkipWithError("the bare first start made another database than the program");
        return;
    }
    timePaired(state, ours, baseline, newFolder);
}

void BM_Reconnect(benchmark::State &state)
{
    useNewDataFolder();
    {
        TDataManager baza;
        baza.SprawdzUtworzBazeDanych();
        baza.PolaczZBaza();
    }
    TDataManager baza;
    const QString plik = TAppHelper::DajSciezkeBazyDanych();
    timePaired(
        state,
        [&] {
            if (!baza.PolaczZBaza())
                state.SkipWithError(baza.OstatniBlad().toStdString().c_str());
            baza.RozlaczZBaza();
        },
        [&] { bareAttach(plik); });
}

} // namespace

BENCHMARK(BM_FirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_Reconnect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the program folder holds sql/
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
