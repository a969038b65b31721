#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// A Windows-style INI file held as its lines, so that saving keeps every
// line it did not change: comments, blank lines, unknown sections and keys.
//
// - Section and key names compare ignoring case; a key is the text before
//   the first "=" with surrounding blanks removed.
// - A value is the text after the first "=" exactly as written (only the
//   line ending is removed). Unlike the Windows profile functions, blanks
//   and quotes around a value are kept.
// - A line whose first non-blank character is ";" is a comment.
// - When a section occurs twice, the first key found in file order wins,
//   for reading and for writing alike.
// - The file is UTF-8; a byte-order mark and CR LF line endings are kept.
// - A missing file reads as an empty file. A file that is there but cannot
//   be read (a folder of that name, no right to read it, a link to nothing,
//   what is not a regular file: a named pipe, a device) reads as empty too,
//   and readError() says why; save() then refuses to write over what it
//   could not read. Reading never waits on a pipe.
class IniFile
{
public:
    enum class Access {
        Default,   // a new file gets the process's usual permissions; a rewritten one keeps its own
        OwnerOnly, // the saved file is readable and writable by its owner only (0600)
    };

    explicit IniFile(const QString &path);

    // The error save() throws when a file written in place (a link, another
    // user's file, a file with more than one name) may not be written by
    // this user: no right to write it, an immutable file, a read-only disk.
    class NotWritable : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Makes the file at `path` readable and writable by its owner only
    // (0600), acting on the file itself: a link (and the file it names),
    // another user's file, a file with more than one name (hard links) and
    // what is not a regular file are left as they are. Returns why the file
    // stays open to others, in Polish; empty when it is owner-only now or
    // was already.
    static QString restrictToOwner(const QString &path);

    const QString &path() const { return m_path; }
    // Why the file that is there could not be read, in Polish; empty when it
    // was read or is missing.
    const QString &readError() const { return m_readError; }
    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Replaces the value of an existing key, or adds the key at the end of
    // its section, or adds the section at the end of the file. Throws
    // std::invalid_argument for a name or value that cannot be stored on
    // one line (a line break, "=" in a key, "]" in a section).
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes the whole file. The user's own regular file with one name (or a
    // new file) is written atomically: a temporary file renamed over it, with
    // `access` applied. A file that others may share stays the same file with
    // its owner and mode, `access` aside: a link (the file it names is
    // written), another user's file and a file with more than one name are
    // truncated and rewritten in place. The folder must exist. Throws
    // std::runtime_error with a Polish text when the file cannot be written
    // or could not be read; NotWritable when a file written in place may not
    // be written, leaving it untouched.
    void save(Access access = Access::Default) const;

private:
    // Index of the line holding the key; -1 when missing.
    qsizetype findKey(const QString &section, const QString &key) const;

    QString m_path;
    QString m_readError;
    QStringList m_lines;
    bool m_crlf = false;
    bool m_bom = false;
};
