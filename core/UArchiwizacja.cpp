#include "core/UArchiwizacja.h"
#include "core/UAppHelper.h"
#include "core/UUstawieniaSql.h"

#include <JlCompress.h>
#include <QFileInfo>

TArchiwizator::TArchiwizator(QObject *parent) : QObject(parent) {}

TArchiwizator::~TArchiwizator()
{
    if (m_watek)
        m_watek->wait();
}

fbdb::BackupSettings TArchiwizator::UstawieniaKopii(const TUstawieniaSql &u, const QString &APlikKopii)
{
    fbdb::BackupSettings b;
    b.source.clientLibrary = TAppHelper::DajSciezkeKlientaBazy(u);
    if (!u.AdresSerwera.trimmed().isEmpty()) {
        b.source.host = u.AdresSerwera;
        b.source.port = u.Port;
    }
    b.source.user = u.Uzytkownik;
    b.source.password = u.Haslo;
    b.source.database = u.SciezkaBazyDanych.trimmed();
    if (b.source.database.isEmpty())
        b.source.database = TAppHelper::DajSciezkeBazyDanych();
    b.source.embedded = u.RodzajSerwera == u"0";
    b.backupFile = APlikKopii;
    return b;
}

bool TArchiwizator::Uruchom(const fbdb::BackupSettings &AUstawienia, bool APakuj, const QString &ANazwa)
{
    if (Trwa())
        return false;
    if (m_watek)
        m_watek->wait();
    m_watek.reset(QThread::create([this, AUstawienia, APakuj, ANazwa] {
        auto postep = [this](const QString &t) { QMetaObject::invokeMethod(this, [this, t] { emit Postep(t); }); };
        auto koniec = [this](bool ok, const QString &k, const QString &p) {
            QMetaObject::invokeMethod(this, [this, ok, k, p] { emit Zakonczono(ok, k, p); });
        };
        const QString plik = AUstawienia.backupFile;
        postep(LedArchiwizuje);
        try {
            fbdb::BackupService usluga;
            usluga.start(AUstawienia);
            QString linia;
            while (usluga.readLine(linia)) {
            }
        } catch (const std::exception &e) {
            koniec(false, BladArchiwum, QString::fromUtf8(e.what()));
            return;
        }
        // A run the service reported as ended counts only with its file written.
        if (QFileInfo(plik).size() <= 0) {
            koniec(false, BladArchiwum, QStringLiteral("Plik kopii nie powstał: ") + plik);
            return;
        }
        if (APakuj) {
            postep(LedKompresuje);
            const QString zip = ANazwa + QStringLiteral(".zip");
            // The backup goes only when its zip file is there in full.
            if (JlCompress::compressFile(zip, plik) && QFileInfo(zip).size() > 0)
                TAppHelper::UsunPlik(plik);
        }
        koniec(true, QString(), QString());
    }));
    m_watek->start();
    return true;
}
