/*
 * createPage refuses a missing template folder, an unreadable index.htm or a photo box without a
 * picture before touching the disk. It then writes through a WholeFolder: recover what an earlier
 * stopped write left, begin the staging folder, let writePage fill it and finish, abandoning the
 * staging on any failure. writePage copies the template without its index.htm, saves each box's
 * picture scaled to the box, and writes the filled index page last. restoreDesignedPage runs the
 * recovery step alone.
 */
#include "output/designer/page_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "output/designer/page_template.h"
#include "output/export/folder_copy.h"
#include "output/export/stop_point.h"
#include "output/export/web_album_pages.h"
#include "output/export/whole_folder.h"
#include "platform/imaging/picture.h"
#include "platform/logging.h"
#include "platform/program_folder.h"
#include "platform/saved_file.h"

namespace tresko {

namespace {

const QString kIndexPage = QStringLiteral("index.htm");

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Writes the template's files, the box pictures and the filled index page into `target`.
bool writePage(const QString& source, const QString& target, const PageTemplate& chosen, const DesignedPage& page,
               QString text, QString* error) {
    // The template's index.htm is left out because its filled copy is written last, from the text
    // createPage has already read.
    if (!copyFolderInto(source, target, error, {kIndexPage})) return false;
    for (const TemplateBox& box : chosen.boxes) {
        const QString path = QDir(target).filePath(box.photoTag + QStringLiteral(".jpg"));
        // createPage has already refused a box without a picture; the picture is stretched to the
        // box's exact pixels, ignoring its proportions, so the Bride box's picture becomes 193 by
        // 244.
        const QImage picture = page.pictures.value(box.photoTag)
                                   .scaled(photoBoxPixels(box), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!saveJpeg(picture, path, kPhotoFactor)) {
            *error = QStringLiteral("The picture %1 could not be written; the earlier page is kept.").arg(native(path));
            return false;
        }
    }
    // Lets the tests stop the process with every picture in the staging folder but no filled index
    // page yet.
    stopPoint(QStringLiteral("designer-page:pictures-written"));
    for (const TemplateBox& box : chosen.boxes)
        text.replace(QStringLiteral("^^") + box.textTag + QStringLiteral("^^"), htmlText(page.texts.value(box.textTag, box.text)));

    const QString index = QDir(target).filePath(kIndexPage);
    WriteFailure failure;
    if (saveWholeFile(index, text.toUtf8(), &failure)) return true;
    *error = QStringLiteral("The page %1 could not be written (%2); the earlier page is kept.").arg(native(index), failure.reason);
    return false;
}

}  // namespace

QString templateFolder(const ProgramFolder& folder, const QString& templateName) {
    return folder.path(QStringLiteral("export/templates/") + templateName);
}

QString designedPageFolder(const ProgramFolder& folder) {
    return folder.path(QStringLiteral("export/testing1"));
}

QString watermarkFile(const ProgramFolder& folder) {
    return folder.path(QStringLiteral("Media/WaterMark2.gif"));
}

bool createPage(const ProgramFolder& folder, const DesignedPage& page, QString* error) {
    const PageTemplate& chosen = *page.pageTemplate;
    const QString source = templateFolder(folder, chosen.name);
    if (!QFileInfo(source).isDir()) {
        *error = QStringLiteral("The template folder %1 is missing, so the page cannot be written.").arg(native(source));
        return false;
    }
    QFile templatePage(QDir(source).filePath(kIndexPage));
    if (!templatePage.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The template page %1 could not be read, so the page cannot be written.")
                     .arg(native(templatePage.fileName()));
        return false;
    }
    QString text = QString::fromUtf8(templatePage.readAll());
    templatePage.close();
    // Checked before anything is written, so a box without a photo leaves the earlier page
    // untouched; the message names the box by the text it shows now.
    for (const TemplateBox& box : chosen.boxes) {
        if (page.pictures.value(box.photoTag).isNull()) {
            *error = QStringLiteral("The photo box of \"%1\" has no photo yet. Click it and choose one before the page is written.")
                         .arg(page.texts.value(box.textTag, box.text));
            return false;
        }
    }

    // The page is made whole beside the earlier one and only then put in its place, so a
    // failure or a kill on the way leaves the earlier page as it was.
    const WholeFolder pageFolder(designedPageFolder(folder));
    // Recovery comes first so that begin starts from a whole earlier page or none, not from what a
    // killed write left behind.
    if (!pageFolder.recover(error)) return false;
    if (!pageFolder.begin(error) || !writePage(source, pageFolder.staging(), chosen, page, text, error) ||
        !pageFolder.finish(error)) {
        pageFolder.abandon();
        return false;
    }
    return true;
}

void restoreDesignedPage(const ProgramFolder& folder) {
    QString error;
    if (!WholeFolder(designedPageFolder(folder)).recover(&error)) qCWarning(logOutput) << error;
}

}  // namespace tresko
