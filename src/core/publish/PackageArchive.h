#pragma once

#include <QString>

namespace quarmel {

// Packs the work folder into a new ZIP archive at archivePath, which lies outside it (else
// nothing is written). Everything under "assets/", the resource table "resources.arsc" and
// every already compressed kind of file (pictures, archives, sounds, films) is stored;
// everything else is deflated at level 9. Folders without files get entries of their own.
// Returns false when no complete archive could be written (nothing half-written is left then).
bool PackFolder(const QString& workFolder, const QString& archivePath);

} // namespace quarmel
