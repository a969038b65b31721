#pragma once

#include <QString>
#include <stdexcept>

// A template that cannot be read, or a report whose template and data do not
// fit together (a dataset that is not bound, a field the dataset lacks, a memo
// the template lacks). The message names the template and the object.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
