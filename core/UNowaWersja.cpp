/*
 * Reads the product's internet addresses from the settings file's "internet" section, each with a
 * fallback, and runs the background version check. Adres builds the address, and Sprawdz sends a
 * GET with a time-out. When the reply finishes, its body is compared with the running version.
 * Zakonczono comes on every path; for an unusable address it is emitted before Sprawdz returns.
 */
#include "core/UNowaWersja.h"
#include "core/UAppHelper.h"
#include "core/UGlobalnyHelper.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

TAdresyInternetowe TAdresyInternetowe::Wczytaj()
{
    const QString plik = TAppHelper::DajSciezkeUstawien();
    const QString sekcja = QStringLiteral("internet");
    TAdresyInternetowe a;
    a.SerwerAktualizacji = TGlobalnyHelper::ReadAllIniFilePath(plik, sekcja, QStringLiteral("serwer_aktualizacji"),
                                                               QStringLiteral("https://www.trasomat.pl"));
    a.StronaProgramu = TGlobalnyHelper::ReadAllIniFilePath(plik, sekcja, QStringLiteral("strona_programu"),
                                                           QStringLiteral("https://www.trasomat.pl"));
    a.StronaFirmy = TGlobalnyHelper::ReadAllIniFilePath(plik, sekcja, QStringLiteral("strona_firmy"),
                                                        QStringLiteral("https://www.tervik.pl"));
    return a;
}

TSprawdzanieWersji::TSprawdzanieWersji(QObject *parent) : QObject(parent), m_siec(new QNetworkAccessManager(this)) {}

QString TSprawdzanieWersji::Adres(const QString &ASerwer, const QString &AWersja)
{
    QString serwer = ASerwer.trimmed();
    while (serwer.endsWith(u'/'))
        serwer.chop(1);
    // Takes the character at index 5: "2018.3.1" gives "3". A version of five characters or fewer
    // gives an empty segment, i.e. ".../trasomat2018//version.txt".
    const QString znak = AWersja.size() > 5 ? AWersja.mid(5, 1) : QString();
    return serwer + QStringLiteral("/version/trasomat2018/") + znak + QStringLiteral("/version.txt");
}

void TSprawdzanieWersji::Sprawdz(const QString &ASerwer, const QString &AWersja)
{
    const QUrl url(Adres(ASerwer, AWersja));
    // An address without a scheme, e.g. from an empty server setting, sends no request.
    if (!url.isValid() || url.scheme().isEmpty()) {
        emit Zakonczono();
        return;
    }
    QNetworkRequest zadanie(url);
    zadanie.setTransferTimeout(LimitCzasuMs);
    QNetworkReply *odpowiedz = m_siec->get(zadanie);
    connect(odpowiedz, &QNetworkReply::finished, this, [this, odpowiedz, AWersja] {
        // Deletion waits for the event loop, so the reply can still be read below.
        odpowiedz->deleteLater();
        // With no HTTP status, the invalid attribute converts to 0 and the body is not read.
        const int status = odpowiedz->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (odpowiedz->error() == QNetworkReply::NoError && status == 200) {
            const QString tresc = QString::fromUtf8(odpowiedz->readAll());
            // An exact comparison: a trailing newline in the body already counts as a different
            // version.
            if (tresc != AWersja)
                emit NowaWersja();
        }
        emit Zakonczono();
    });
}
