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
//   what is not a regular file: a named pipe, a device; a file whose lock
//   another process holds past LockWaitSeconds) reads as empty too, and
//   readError() says why; save() then refuses to write over what it cannot
//   read. Reading never waits on a pipe.
// - A regular file is read under a shared lock (flock) and saved under an
//   exclusive one, so that a reader that takes the lock (every IniFile does)
//   never sees a save half done, nor the file empty or cut. A reader that
//   takes no lock may, while a file others share is written in place.
// - A lock is waited for at most LockWaitSeconds; a file whose lock this
//   process waited for in vain is not waited for again while another process
//   holds it (a read whose shared lock is granted meanwhile does not make a
//   save wait again for its exclusive one), and the wait given up leaves one
//   thread blocked on the file until it is let go (files::lockUntil). A file system without locks (flock answers ENOLCK or
//   EOPNOTSUPP) is read and written without them; any other failure of the
//   lock fails the read or the save with its reason.
class IniFile
{
public:
    enum class Access {
        Default,   // a new file gets the process's usual permissions
        OwnerOnly, // a new file is made readable and writable by its owner only (0600)
    };

    // How long a read or a save waits for a lock that another process holds.
    static constexpr int LockWaitSeconds = 5;

    explicit IniFile(const QString &path);

    // The error save() throws where this user may not write the file or,
    // for a file replaced whole, its folder: no right to write it, an
    // immutable file, a read-only disk (EACCES, EPERM, EROFS); and where
    // another process holds the file's lock past LockWaitSeconds. The file is
    // left as it was.
    class NotWritable : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Takes every right away from others than the owner and the file's
    // group (0664 becomes 0660), acting on the file itself: the owner's and
    // the group's rights stay, so that stations of one group go on sharing
    // it. A link (and the file it names), another user's file, a file with
    // more than one name (hard links) and what is not a regular file are left
    // as they are. Returns why the file stays open to others, in Polish;
    // empty when it is closed to them now or was already.
    static QString closeToOthers(const QString &path);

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
    // another process wrote meanwhile stays. Once the lock is held, the name
    // must still lead to the file locked (a save by the file's own name may
    // have replaced it meanwhile), else the save begins again: the text lands
    // in the file that the name holds. This object then holds the text
    // written. The folder must exist. A save keeps the file's mode and group;
    // `access` is for a new file only.
    //
    // - The user's own regular file with one name is replaced whole: a
    //   temporary file beside it, given the old file's group (where this user
    //   may give it; else the group loses its rights) and mode, written and
    //   synced, renamed over it. A reader sees the old text or the new one; a
    //   failure leaves the old one; a kill leaves the old or the new, and may
    //   leave the temporary file ("name.XXXXXX") beside it. The file is opened
    //   for writing where the user may: a file system that makes flock of
    //   byte-range locks (NFS) refuses an exclusive lock to a descriptor open
    //   for reading only. A new file is made empty first (it reads as no
    //   file), with the process's usual permissions or owner-only, then
    //   replaced so.
    // - A file that others may share stays the same file with its owner,
    //   group and mode: a link (the file it names is written), another user's
    //   file, a file with more than one name. Room for a longer text is
    //   reserved first, so that a full disk fails before anything changes
    //   (where the file system reserves none, as network shares, the file
    //   grows first by line ends after the old text, synced, and is cut back
    //   where that fails);
    //   the new text is written over the old from its start in one write,
    //   line ends (read as nothing) making it as long as the old one, then
    //   the file is cut to its length; a short or failed write puts the old
    //   text back. A failure leaves the old text. A kill leaves the old text
    //   or the new one where the text fits in one page (4 KiB): the kernel
    //   finishes a write within a page, not one across pages, so a kill
    //   mid-write may leave a longer file part new, part old. A kill may
    //   leave line ends after the text, read as nothing.
    // - A text longer than the process's file-size limit (RLIMIT_FSIZE) is
    //   refused before anything is written.
    //
    // Throws NotWritable where this user may not write (nothing changed) or
    // the lock stays held by another process, std::runtime_error with a
    // Polish text for any other failure, a file that cannot be read or is
    // not a regular file among them.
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
