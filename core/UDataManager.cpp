#include "core/UDataManager.h"
#include "core/UAppHelper.h"
#include "core/UBlad.h"
#include "core/UGlobalnyHelper.h"
#include "core/UUstawieniaSql.h"
#include "core/UWersjaBazyHelper.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DatabaseCopy.h"
#include "platform/db/DatabaseFile.h"
#include "platform/fs/SystemError.h"

#include <QDebug>
#include <QFileInfo>
#include <cerrno>
#include <optional>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
TDataManager::Powiadomienie &powiadomienie()
{
    static TDataManager::Powiadomienie f;
    return f;
}

TDataManager::PokazPracy &pokazPracy()
{
    static TDataManager::PokazPracy f;
    return f;
}

// Long work on the database, shown to the user while this lives.
class TPraca
{
public:
    explicit TPraca(const QString &ATekst)
    {
        if (pokazPracy())
            pokazPracy()(ATekst);
    }
    ~TPraca()
    {
        if (pokazPracy())
            pokazPracy()(QString());
    }
    TPraca(const TPraca &) = delete;
    TPraca &operator=(const TPraca &) = delete;
};

// The engine in this process makes its lock and monitoring tables as files
// of 1 MiB; a process that may not write files of that size (its file-size
// limit) is ended by the engine with SIGBUS as soon as it attaches. Why it
// cannot run then, empty when it can.
QString limitPonizejPlikowSilnika()
{
    constexpr rlim_t plikiSilnika = 1 << 20;
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < plikiSilnika)
        return TDataManager::PowodLimitSilnika.arg(limit.rlim_cur >> 10);
    return QString();
}

// A sentence of the upgrade as the reason after a colon: its first letter small.
QString jakoPowod(QString tekst)
{
    if (!tekst.isEmpty())
        tekst[0] = tekst[0].toLower();
    return tekst;
}

// Two sentences: `pierwsze` (ending with a full stop or not), then `drugie`.
QString zdania(const QString &pierwsze, const QString &drugie)
{
    if (drugie.isEmpty())
        return pierwsze;
    return pierwsze + (pierwsze.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) + drugie;
}
} // namespace

bool TDataManager::wymagaAktualizacji(const fbdb::ConnectionSettings &plik)
{
    TDataManager baza;
    baza.m_polaczenie.open(plik);
    const bool wymaga = TWersjaBazyHelper::OdczytajWersje(&baza) < TWersjaBazyHelper::WersjaProgramu;
    baza.m_polaczenie.close();
    return wymaga;
}

std::function<void(const fbdb::ConnectionSettings &)> TDataManager::aktualizacja()
{
    return [](const fbdb::ConnectionSettings &plik) {
        // The engine's words name the draft the upgrade runs on; the user knows the database's name.
        const QFileInfo szkic(plik.database);
        const QString nazwa = QFileInfo(szkic.absolutePath()).absolutePath() + u'/' + szkic.fileName();
        const auto bezSzkicu = [&](QString tekst) { return tekst.replace(plik.database, nazwa); };
        try {
            TDataManager baza;
            baza.m_polaczenie.open(plik);
            TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
            baza.m_polaczenie.close();
        } catch (const TBlad &e) {
            throw TBlad(bezSzkicu(e.Tekst()), bezSzkicu(e.Przyczyna()), e.Kod());
        } catch (const fbdb::DatabaseError &e) {
            throw TBlad(TWersjaBazyHelper::BladAktualizacji.arg(TWersjaBazyHelper::WersjaProgramu), bezSzkicu(e.message()),
                        e.code());
        }
    };
}

void TDataManager::UstawPowiadomienie(Powiadomienie f)
{
    powiadomienie() = std::move(f);
}

void TDataManager::UstawPokazPracy(PokazPracy f)
{
    pokazPracy() = std::move(f);
}

TDataManager::TDataManager() = default;

TDataManager::~TDataManager()
{
    try {
        RozlaczZBaza();
    } catch (...) {
    }
}

fbdb::ConnectionSettings TDataManager::UstawieniaPolaczenia(const TUstawieniaSql &u)
{
    fbdb::ConnectionSettings s;
    s.clientLibrary = TAppHelper::DajSciezkeKlientaBazy(u);
    // A server name only when the address holds more than blanks; it is used as written.
    if (!u.AdresSerwera.trimmed().isEmpty())
        s.host = u.AdresSerwera;
    s.user = u.Uzytkownik;
    s.password = u.Haslo;
    s.port = u.Port;
    s.database = u.SciezkaBazyDanych.trimmed();
    if (s.database.isEmpty())
        s.database = TAppHelper::DajSciezkeBazyDanych();
    // A single-station installation keeps the engine in this process.
    s.embedded = u.RodzajSerwera == u"0";
    return s;
}

bool TDataManager::PolaczZBaza()
{
    m_ostatniBlad.clear();
    try {
        const TUstawieniaSql ustawienia;
        m_polaczenie.close();
        const fbdb::ConnectionSettings s = UstawieniaPolaczenia(ustawienia);
        StringPolaczenia = s.database;
        if (!s.host.isEmpty()) {
            bool ok = false;
            const int port = s.port.trimmed().toInt(&ok);
            if (!s.port.trimmed().isEmpty() && (!ok || port <= 0 || port > 65535))
                throw TBlad(QStringLiteral("Nieprawidłowy numer portu w pliku sql.ini: \"%1\".").arg(s.port));
        }
        if (const QString powod = s.embedded ? limitPonizejPlikowSilnika() : QString(); !powod.isEmpty())
            throw TBlad(zdania(QStringLiteral("Nie można otworzyć bazy danych %1: %2").arg(s.database, powod), RadaLimitRozmiaru));
        try {
            m_polaczenie.open(s);
        } catch (const fbdb::DatabaseError &e) {
            // Held by another program's engine: nothing is wrong with the file.
            if (e.isOpenedByAnotherEngine())
                throw TBlad(KomunikatBazaOtwartaPrzezInnyProgram.arg(s.database), {}, e.code());
            // A file that a first start cut short while creating it (with an
            // earlier program, which made it at its name) is told as such;
            // after a creation recorded, the file has been damaged since.
            const QFileInfo plik(s.database);
            if (lokalna(ustawienia) && plik.isFile() && (plik.size() == 0 || e.isIncompleteDatabase()))
                throw TBlad(ustawienia.Pierwsze == u"1" ? KomunikatNiepelnaBaza.arg(s.database)
                                                        : KomunikatUszkodzonaBaza.arg(s.database, TAppHelper::DajSciezkeUstawienSql()),
                            {}, e.code());
            // The system's refusal of the file: to the engine in this process,
            // or to the server (it opens files only read-only that it must write).
            const int blad = e.systemError() != 0 ? e.systemError() : e.hasCode(fbdb::codes::NoPermission) ? EACCES : 0;
            // Not the file: the engine's own lock folder, which no database opens without.
            if (const QString silnika = e.refusedEngineFolder(); s.embedded && !silnika.isEmpty())
                throw TBlad(zdania(QStringLiteral("Nie można otworzyć bazy danych %1: %2")
                                       .arg(s.database, fbdb::EngineFolderRefused.arg(silnika, files::reasonOf(blad))),
                                   RadaPlikiSilnika(silnika)),
                            {}, e.code());
            if (s.embedded && blad != 0)
                throw TBlad(KomunikatBazaNiedostepna.arg(s.database, files::reasonOf(blad)), {}, e.code());
            if (!s.embedded && (blad != 0 || e.hasCode(fbdb::codes::IoError)))
                throw TBlad(KomunikatSerwerBezDostepu.arg(s.database, files::reasonOf(blad != 0 ? blad : EIO)),
                            blad != 0 ? QString() : e.message(), e.code());
            throw;
        }
        // An upgrade takes long on a large database: it is shown while it runs.
        std::optional<TPraca> praca;
        if (TWersjaBazyHelper::OdczytajWersje(this) < TWersjaBazyHelper::WersjaProgramu)
            praca.emplace(TekstAktualizacji);
        if (s.embedded && praca) {
            // The engine in this process, killed in the middle of a step's
            // metadata change, would leave the file so that no later upgrade
            // can make an index in it: the upgrade is made on a copy, which
            // takes the file's name only when it is whole. Another start may
            // have upgraded it meanwhile: the file as locked decides.
            m_polaczenie.close();
            fbdb::SystemErrorWatch bledySystemu;
            // The upgrade of the copy failed: a full disk or the file-size
            // limit in the middle of it tells only the system.
            const auto nieudana = [&](const QString &tekst, const QString &przyczyna, long kod, int bladSystemu) {
                const int blad = bledySystemu.first() != 0 ? bledySystemu.first() : bladSystemu;
                const QString plik = QFileInfo(s.database).canonicalFilePath();
                if (blad != 0)
                    return TBlad(KomunikatAktualizacji(fbdb::DatabaseCopyError(plik, files::reasonOf(blad) + u'.', blad)), {}, kod);
                return TBlad(zdania(fbdb::DatabaseCopyError(plik, jakoPowod(tekst)).what(), RadaPonownie), przyczyna, kod);
            };
            try {
                fbdb::changeThroughCopy(s, wymagaAktualizacji, aktualizacja(), std::chrono::seconds(CzasOczekiwaniaNaFolder));
            } catch (const fbdb::DatabaseCopyError &e) {
                throw TBlad(KomunikatAktualizacji(e));
            } catch (const TBlad &e) {
                throw nieudana(e.Tekst(), e.Przyczyna(), e.Kod(), 0);
            } catch (const fbdb::DatabaseError &e) {
                throw nieudana(QStringLiteral("Baza danych odmówiła aktualizacji."), e.message(), e.code(), e.systemError());
            }
            m_polaczenie.open(s);
        }
        TWersjaBazyHelper wersja;
        wersja.SprawdzWersjeBazy(this);
        // A first start cut after its database took its name left the flag
        // "1": the whole database logged into records its creation now.
        if (lokalna(ustawienia) && ustawienia.Pierwsze == u"1")
            ZapiszUtworzenie();
        return true;
    } catch (const TBlad &e) {
        // The database's own words say what an administrator has to mend.
        m_ostatniBlad = e.Przyczyna().isEmpty() ? e.Tekst() : e.Tekst() + u'\n' + e.Przyczyna();
    } catch (const std::exception &e) {
        m_ostatniBlad = QString::fromUtf8(e.what());
    }
    if (powiadomienie())
        powiadomienie()(m_ostatniBlad.isEmpty() ? KomunikatBrakPolaczenia : KomunikatBrakPolaczenia + u'\n' + m_ostatniBlad);
    return false;
}

bool TDataManager::RozlaczZBaza()
{
    try {
        m_polaczenie.close();
    } catch (const std::exception &e) {
        throw TBlad(KomunikatBladRozlaczenia, QString::fromUtf8(e.what()));
    }
    return !m_polaczenie.isOpen();
}

QString TDataManager::Rada(int ABlad, const QString &AFolder, qint64 ARozmiarBazy)
{
    switch (ABlad) {
    case EACCES:
    case EPERM:
    case EROFS:
        return RadaPrawaZapisu.arg(AFolder);
    case ENOSPC:
    case EDQUOT:
        return ARozmiarBazy > 0 ? RadaMiejsceNaKopie.arg(AFolder, QString::number((ARozmiarBazy >> 20) + 1))
                                : RadaMiejsce.arg(AFolder);
    case EFBIG:
        return RadaLimitRozmiaru;
    default:
        return RadaPonownie;
    }
}

QString TDataManager::RadaPlikiSilnika(const QString &AFolder)
{
    const passwd *konto = ::getpwuid(::geteuid());
    const QString uzytkownik = konto ? QString::fromLocal8Bit(konto->pw_name) : QString::number(::geteuid());
    return QStringLiteral("Nadaj użytkownikowi %2, który uruchamia program, prawo odczytu i zapisu w folderze %1 i w jego "
                          "plikach (zwykle wystarczy dodać go, jako root, do grupy firebird: adduser %2 firebird, i zalogować "
                          "się do systemu ponownie), a potem uruchom program ponownie.")
        .arg(AFolder, uzytkownik);
}

QString TDataManager::KomunikatTworzenia(const fbdb::DatabaseFileError &ABlad)
{
    QString rada;
    if (ABlad.noSafeRename())
        rada = RadaInnyProgram;
    else if (!ABlad.engineFolder().isEmpty())
        rada = RadaPlikiSilnika(ABlad.engineFolder());
    else
        rada = Rada(ABlad.systemError(), QFileInfo(ABlad.path()).absolutePath());
    return zdania(QString::fromUtf8(ABlad.what()), rada);
}

QString TDataManager::KomunikatAktualizacji(const fbdb::DatabaseCopyError &ABlad)
{
    // Without a refusal of the system the reason says what to do.
    const QString tekst = QString::fromUtf8(ABlad.what());
    if (ABlad.systemError() == 0)
        return tekst;
    return zdania(tekst, Rada(ABlad.systemError(), QFileInfo(ABlad.path()).absolutePath(), ABlad.size()));
}

bool TDataManager::SprawdzUtworzBazeDanych()
{
    const TUstawieniaSql ustawienia;
    if (!lokalna(ustawienia))
        return false;
    const QString plik = TAppHelper::DajSciezkeBazyDanych();
    // What starts cut short left beside the database (a draft whose file took
    // the name, or one cut before) goes, whatever stands at the name: beside
    // the first start's file and beside the file the login upgrades.
    QStringList sciezki{plik};
    const QString logowania = QFileInfo(UstawieniaPolaczenia(ustawienia).database).canonicalFilePath();
    if (!logowania.isEmpty() && logowania != QFileInfo(plik).canonicalFilePath())
        sciezki << logowania;
    for (const QString &sciezka : std::as_const(sciezki))
        fbdb::removeLeftoversIfFree(sciezka);
    if (ustawienia.Pierwsze != u"1")
        return false;
    if (QFileInfo::exists(plik))
        return false;

    // Shown from here on: the creation and the upgrade of the new database take seconds.
    const TPraca praca(TekstTworzenia);
    // The data folders come with the program's first start, not with an installer.
    if (const TAppHelper::TBladKatalogu blad = TAppHelper::UtworzKatalogiDanych(); blad.Blad != 0)
        throw TBlad(zdania(fbdb::DatabaseFileError(plik, blad.Blad, TAppHelper::OpisBleduKatalogu(blad)).what(),
                           Rada(blad.Blad, QFileInfo(blad.Katalog).absolutePath())));
    fbdb::ConnectionSettings s;
    s.clientLibrary = TAppHelper::DajSciezkeKlientaBazy(ustawienia);
    s.database = plik;
    s.user = ustawienia.UzytkownikTworzenia;
    s.password = ustawienia.HasloTworzenia;
    // Also the station holding the database for others (kind "1") makes it
    // in this process: the path is on this machine.
    s.embedded = true;
    fbdb::CreateOptions opcje;
    opcje.pageSize = 4096;
    opcje.defaultCharset = QStringLiteral("WIN1250");
    // The file stands at its name whole or not at all; a first start that
    // finds it made meanwhile by another one goes on to the login.
    // It takes its name at the program's version: the engine in this process
    // killed in the middle of the upgrade leaves no file at the name.
    if (const QString powod = limitPonizejPlikowSilnika(); !powod.isEmpty())
        throw TBlad(KomunikatTworzenia(fbdb::DatabaseFileError(plik, EFBIG, powod)));
    fbdb::DatabaseFileCreation tworzenie;
    fbdb::SystemErrorWatch bledySystemu;
    try {
        tworzenie = fbdb::createDatabaseFile(s, opcje, std::chrono::seconds(CzasOczekiwaniaNaFolder), aktualizacja());
    } catch (const fbdb::DatabaseFileError &e) {
        throw TBlad(KomunikatTworzenia(e));
    } catch (const TBlad &e) {
        // The upgrade of the new database failed: a full disk or the
        // file-size limit in the middle of it tells only the system.
        const int blad = bledySystemu.first();
        if (blad != 0)
            throw TBlad(KomunikatTworzenia(fbdb::DatabaseFileError(plik, blad, files::reasonOf(blad))), {}, e.Kod());
        throw TBlad(zdania(fbdb::DatabaseFileError(plik, 0, jakoPowod(e.Tekst())).what(), RadaPonownie), e.Przyczyna(), e.Kod());
    }
    if (!tworzenie.warning.isEmpty())
        qWarning().noquote() << tworzenie.warning;
    if (!tworzenie.created)
        return false;

    ZapiszUtworzenie();
    return true;
}

bool TDataManager::lokalna(const TUstawieniaSql &AUstawienia)
{
    return AUstawienia.RodzajSerwera == u"0" || AUstawienia.RodzajSerwera == u"1";
}

void TDataManager::ZapiszUtworzenie()
{
    // Whatever keeps the flag from being written (a sql.ini this user may not
    // write, a full disk, the file-size limit), the database is whole now
    // and the file there keeps every later start from creating it again:
    // the start goes on, and says why the flag stays "1".
    const QString ini = TAppHelper::DajSciezkeUstawienSql();
    try {
        TGlobalnyHelper::WriteAllIniFilePath(ini, TUstawieniaSql::Sekcja, QStringLiteral("pierwsze"), QStringLiteral("0"));
    } catch (const std::exception &e) {
        qWarning().noquote() << KomunikatFlagaNiezapisana.arg(ini, QString::fromUtf8(e.what()));
    }
}
