/*
 * Turns an image file into a pixmap: the media library's own check comes first, then QtSvg paints
 * an SVG while Qt's raster loader decodes the rest.
 */
#include "gui/base/modPicture.h"

#include "core/media/modImage.h"
#include "core/model/modCommon.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

namespace modPicture {

QPixmap Load(const std::string& path, QSize size, qreal dpr) {
  modImage::ImageInfo info = modImage::GetImageInfo(path);
  if (!info.Exists) return {};
  std::string bytes = modCommon::ReadFileText(path);
  QByteArray data = QByteArray::fromStdString(bytes);
  if (info.Format == "SVG") {
    if (!info.IsValid) return {};
    QSvgRenderer renderer(data);
    if (!renderer.isValid()) return {};
    QSize logical = size.isEmpty() ? QSize(info.Width, info.Height) : size;
    // Allocated in device pixels: 48 by 48 at a ratio of 1.5 gives 72 by 72, and the ratio set
    // after painting makes it count as 48 by 48 again.
    QPixmap picture(logical * dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    picture.setDevicePixelRatio(dpr);
    return picture;
  }
  QPixmap picture;
  // A file the loader cannot read gives the null pixmap.
  if (!picture.loadFromData(data) || size.isEmpty()) return picture;
  return picture.scaled(size);
}

} // namespace modPicture
