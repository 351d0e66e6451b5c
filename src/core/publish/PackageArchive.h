#pragma once

#include <QString>

namespace quarmel {

// Packs the work folder into a ZIP archive inside it, named like destPath's file, and makes
// sure destPath's folder exists. Everything under "assets/", the resource table
// "resources.arsc" and every already compressed kind of file (pictures, archives, sounds,
// films) is stored; everything else is deflated at level 9.
// Folders without files get entries of their own. Returns the archive's path, or empty text
// when no complete archive could be written (nothing half-written is left then).
QString PackFolder(const QString& workFolder, const QString& destPath);

} // namespace quarmel
