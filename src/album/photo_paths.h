// Where a photo's picture, thumbnail and sound live, by its PictureID.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/program_folder.h"
#include "platform/volumes.h"

namespace tresko {

class PhotoPaths {
public:
    explicit PhotoPaths(const ProgramFolder& folder, VolumeLister volumes = mountedVolumes)
        : folder_(folder), volumes_(std::move(volumes)) {}

    // The full picture; empty when the key is malformed or a CD photo's CD is not there.
    QString picture(const QString& pictureId) const;
    // The thumbnail when its file exists, else the full picture.
    QString thumbnail(const QString& pictureId) const;
    // The one file in Audio named after the photo number, any extension; empty when none.
    QString sound(const QString& pictureId) const;
    // A sub-album's background sound: Audio/A<AlbumID>.*; empty when none.
    QString albumSound(int albumId) const;
    // Every file in Audio named stem.<any extension>, the name compared without regard to case.
    QStringList soundFiles(const QString& stem) const;
    // The first such file in the Audio folder of the photo CD; empty when there is none or no CD.
    QString cdSound(const QString& stem) const;
    // The thumbnail file the photo's number names, whether or not it exists; empty
    // when the key is malformed or a CD photo's CD is not there.
    QString thumbnailFile(const QString& pictureId) const;

    // The picture a window shows: the file when it exists, else Media/NotFound.gif.
    QString shownPicture(const QString& pictureId) const;
    QString shownThumbnail(const QString& pictureId) const;

    const ProgramFolder& folder() const { return folder_; }

private:
    QString inStore(const QString& pictureId, const QString& folder) const;

    const ProgramFolder& folder_;
    VolumeLister volumes_;
};

}  // namespace tresko
