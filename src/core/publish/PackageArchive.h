#pragma once

#include <QString>
#include <vector>

namespace quarmel {

class TCancelFlag;

// A file to put into an archive under a name of its own, stored as it is or deflated.
struct ArchiveEntry {
    QString source;
    QString name;
    bool store = false;
};

// Whether PackFolder stores the entry name rather than deflating it: the assets, the resource
// table and every kind of file that is compressed already.
bool StoresEntry(const QString& name);

// Packs entries, in their order, into a new ZIP archive at archivePath; false as for
// PackFolder.
bool PackEntries(const std::vector<ArchiveEntry>& entries, const QString& archivePath,
                 const TCancelFlag* cancel = nullptr);

// Packs the work folder into a new ZIP archive at archivePath, which lies outside it (else
// nothing is written). Everything under "assets/", the resource table "resources.arsc" and
// every already compressed kind of file (pictures, archives, sounds, films) is stored;
// everything else is deflated at level 9. Folders without files get entries of their own.
// Returns false when no complete archive could be written (nothing half-written is left then),
// also when cancel, if given, is set while the archive is written.
bool PackFolder(const QString& workFolder, const QString& archivePath,
                const TCancelFlag* cancel = nullptr);

} // namespace quarmel
