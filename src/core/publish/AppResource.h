#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quarmel {

// One enciphered code file of a template.
struct TClassesInfo {
    std::int32_t INFO_INDEX = 0;
    QString INFO_MD5;  // digest of the file as it lies in the template: 32 lower-case hex digits
    QString INFO_FILE; // file name relative to the template folder
};

using TClassesInfoList = std::vector<TClassesInfo>;

// A template application beside the program: where it lies, which enciphered code file it
// carries, and where publishing changes its compiled manifest.
class TAppResource {
public:
    // folder: the template folder's name inside the program's Resources/ folder.
    explicit TAppResource(const QString& folder);
    virtual ~TAppResource() = default;

    // The template folder, ending in a separator.
    QString getRootPath() const;
    // The template folder's name followed by ten random digits from 1 to 8: the name of a
    // publish's work folder.
    QString ApplicationFolder() const;
    // True when the code file of record index exists and has its expected digest. Raises Error
    // when the file exists but cannot be read.
    bool ValidateClasses(std::int32_t index) const;
    // Copies the template into destPath (a folder ending in a separator), deciphering the code
    // file of record index into "classes.dex". False at the first part that is missing or
    // cannot be read; a file that cannot be written raises Error with the reason.
    bool CopyResources(const QString& destPath, std::int32_t index) const;

    std::int32_t PackageIndex() const { return fPackageIndex; }
    std::int32_t AppIndex() const { return fAppIndex; }
    std::int32_t ShowIndex() const { return fShowIndex; }
    std::int32_t VersionNameIndex() const { return fVersionNameIndex; }
    std::int32_t ServiceIndex() const { return fServiceIndex; }
    void SetServiceIndex(std::int32_t value) { fServiceIndex = value; }
    std::int32_t VersionCodePosition() const { return fVersionCodePosition; }

protected:
    TClassesInfoList fClasses;
    std::int32_t fPackageIndex = 0;
    std::int32_t fAppIndex = 0;
    std::int32_t fShowIndex = 0;
    std::int32_t fVersionNameIndex = 0;
    std::int32_t fServiceIndex = 0;
    std::int32_t fVersionCodePosition = 0;

private:
    TClassesInfo FindClassesInfo(std::int32_t index) const;
    bool DecipherFile(const QString& source, const QString& dest) const;

    QString fResourceRoot;
    QString fAppFolder;
};

// The find-the-difference game's template, "Resources/ReraZerorazodoDuRaz/".
class TReraZerorazodoDuRazResource : public TAppResource {
public:
    TReraZerorazodoDuRazResource();
};

// The MD5 digest of a file's content as 32 lower-case hexadecimal digits. Raises Error when the
// file cannot be read.
QString FileMd5Hex(const QString& path);

} // namespace quarmel
