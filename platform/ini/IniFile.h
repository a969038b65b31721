#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

// A Windows-style INI file held as its lines, so that saving keeps every
// line it did not change byte for byte: comments, blank lines, unknown
// sections and keys, text in another encoding.
//
// - Section and key names compare ignoring case; a key is the text before
//   the first "=" with surrounding blanks removed.
// - A value is the text after the first "=" exactly as written (only the
//   line ending is removed). Unlike the Windows profile functions, blanks
//   and quotes around a value are kept.
// - A line whose first non-blank character is ";" is a comment.
// - When a section occurs twice, the first key found in file order wins,
//   for reading and for writing alike.
// - The file is read as UTF-8, a line at a time. A line in another encoding
//   (Windows-1250 written on another station) keeps its bytes while its
//   value is not set; a value set is written in UTF-8 after the key's own
//   bytes. A byte-order mark and each line's ending are kept; a line added
//   ends in CR LF where the file has such a line, else in LF.
// - A missing file reads as an empty file. A file that is there but cannot
//   be read (a folder of that name, no right to read it, a link to nothing,
//   what is not a regular file: a named pipe, a device) reads as empty too,
//   and readError() says why; save() then refuses to write over what it
//   cannot read. Reading never waits on a pipe.
// - A regular file is read under a shared lock (flock), and written under an
//   exclusive one, so that a reader never sees a write half done.
class IniFile
{
public:
    enum class Access {
        Default,   // a new file gets the process's usual permissions; a rewritten one keeps its own
        OwnerOnly, // the station's own file is saved readable and writable by its owner only (0600)
    };

    explicit IniFile(const QString &path);

    // The error save() throws where this user may not write the file or,
    // for a file replaced whole, its folder: no right to write it, an
    // immutable file, a read-only disk (EACCES, EPERM, EROFS). The file is
    // left as it was.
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
    // its section, or adds the section at the end of the file; save() writes
    // it. Throws std::invalid_argument for a name or value that cannot be
    // stored on one line (a line break, "=" in a key, "]" in a section).
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes the values set since the file was read or last saved into the
    // file as it is now: under an exclusive lock the file is read anew, the
    // values are set in that text and the text is written, so that what
    // another process wrote meanwhile stays. This object then holds the text
    // written. The folder must exist. A failure, or the process killed at any
    // moment, leaves the old text whole or the new one; no reader ever sees
    // the file empty or cut.
    //
    // - The user's own regular file with one name is replaced whole: a
    //   temporary file beside it, written and synced, renamed over it, with
    //   `access` applied (Default keeps the mode of the file there). A new
    //   file is made empty first (it reads as no file), with the process's
    //   usual permissions or owner-only, then replaced so.
    // - A file that others may share stays the same file with its owner and
    //   mode, `access` aside: a link (the file it names is written), another
    //   user's file, a file with more than one name. Room for a longer text
    //   is reserved first, so that a full disk fails before anything changes;
    //   the new text is written over the old from its start in one write,
    //   line ends (read as nothing) making it as long as the old one, then
    //   the file is cut to its length; a short or failed write puts the old
    //   text back. A kill cannot cut a write within one page (4 KiB), so a
    //   longer file may be left part new, part old by a kill mid-write.
    // - A text longer than the process's file-size limit (RLIMIT_FSIZE) is
    //   refused before anything is written.
    //
    // Throws NotWritable where this user may not write (nothing changed),
    // std::runtime_error with a Polish text for any other failure, a file
    // that cannot be read or is not a regular file among them.
    void save(Access access = Access::Default);

private:
    // The text of the file, a line at a time as its bytes, each without its
    // "\n" (a CR before it stays with the line).
    struct Text
    {
        QList<QByteArray> lines;
        bool crlf = false; // the ending of lines added: CR LF, else LF
        bool bom = false;

        static Text parse(QByteArray data);
        QByteArray bytes() const;
        // Index of the line holding the key; -1 when missing.
        qsizetype find(const QString &section, const QString &key) const;
        void set(const QString &section, const QString &key, const QString &value);
    };
    struct Change
    {
        QString section;
        QString key;
        QString value;
    };

    QString m_path;
    QString m_readError;
    Text m_text;
    QList<Change> m_changes; // set since the file was read or saved
};
