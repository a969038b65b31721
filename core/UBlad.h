#pragma once

#include <QString>
#include <stdexcept>

// A failure with the text the user is shown. `Przyczyna` keeps the database's
// own message and `Kod` its error code when the failure came from there; they
// are for diagnosis and are not part of the text.
class TBlad : public std::runtime_error
{
public:
    explicit TBlad(const QString &tekst, const QString &przyczyna = {}, long kod = 0)
        : std::runtime_error(tekst.toStdString()), m_tekst(tekst), m_przyczyna(przyczyna), m_kod(kod)
    {
    }
    QString Tekst() const { return m_tekst; }
    QString Przyczyna() const { return m_przyczyna; }
    long Kod() const { return m_kod; }

private:
    QString m_tekst;
    QString m_przyczyna;
    long m_kod;
};
