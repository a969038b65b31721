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

namespace {
TDataManager::Powiadomienie &powiadomienie()
{
    static TDataManager::Powiadomienie f;
    return f;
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
        TDataManager baza;
        baza.m_polaczenie.open(plik);
        TWersjaBazyHelper().SprawdzWersjeBazy(&baza);
        baza.m_polaczenie.close();
    };
}

void TDataManager::UstawPowiadomienie(Powiadomienie f)
{
    powiadomienie() = std::move(f);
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
            // The system's refusal of the file in this process's engine.
            if (s.embedded && e.systemError() != 0)
                throw TBlad(KomunikatBazaNiedostepna.arg(s.database, files::reasonOf(e.systemError())), {}, e.code());
            throw;
        }
        if (s.embedded && TWersjaBazyHelper::OdczytajWersje(this) < TWersjaBazyHelper::WersjaProgramu) {
            // The engine in this process, killed in the middle of a step's
            // metadata change, would leave the file so that no later upgrade
            // can make an index in it: the upgrade is made on a copy, which
            // takes the file's name only when it is whole. Another start may
            // have upgraded it meanwhile: the file as locked decides.
            m_polaczenie.close();
            fbdb::changeThroughCopy(s, wymagaAktualizacji, aktualizacja(), std::chrono::seconds(CzasOczekiwaniaNaFolder));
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

QString TDataManager::KomunikatTworzenia(const fbdb::DatabaseFileError &ABlad)
{
    const QString folder = QFileInfo(ABlad.path()).absolutePath();
    QString rada;
    if (ABlad.noSafeRename()) {
        rada = RadaInnyProgram;
    } else {
        switch (ABlad.systemError()) {
        case EACCES:
        case EPERM:
        case EROFS:
            rada = RadaPrawaZapisu.arg(folder);
            break;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            rada = RadaMiejsce.arg(folder);
            break;
        default:
            rada = RadaPonownie;
        }
    }
    return QString::fromUtf8(ABlad.what()) + QStringLiteral(". ") + rada;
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

    // The data folders come with the program's first start, not with an installer.
    TAppHelper::UtworzKatalogiDanych();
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
    fbdb::DatabaseFileCreation tworzenie;
    try {
        tworzenie = fbdb::createDatabaseFile(s, opcje, std::chrono::seconds(CzasOczekiwaniaNaFolder), aktualizacja());
    } catch (const fbdb::DatabaseFileError &e) {
        throw TBlad(KomunikatTworzenia(e));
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
