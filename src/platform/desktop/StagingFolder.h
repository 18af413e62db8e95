#pragma once
#include <QString>

namespace zk {

// A folder of one save's own beside the file it saves, for the temporary files of a writer
// that makes and names them itself (libxlsxwriter's parts, each unlinked as soon as it is
// made). It is named as a staging file is, so that what a killed save leaves in it goes
// with the next save in that folder (RemoveStaleStagingFiles); it goes with all in it when
// it ends. Readable by the user alone.
class StagingFolder {
public:
    // Makes the folder in `folder`; Path() is "" and Cause() says why when it cannot.
    explicit StagingFolder(const QString& folder);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const QString& Path() const { return m_path; }
    const QString& Cause() const { return m_cause; }

private:
    QString m_path;
    QString m_cause;
};

} // namespace zk
