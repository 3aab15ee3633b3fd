#pragma once
#include <QPixmap>
#include <QSize>

#include <string>

// Pictures of image files for the editor's windows, SVG among them: an SVG is drawn by QtSvg at
// the size asked (its own size otherwise), so it stays sharp on a dense screen. An SVG the media
// library refuses is not drawn.
namespace modPicture {

// The picture of the file at path (the file system's bytes), drawn at size in logical pixels
// (its own size when size is empty: a raster picture is then not scaled) for a screen of device
// pixel ratio dpr; a null pixmap for a file no loader reads.
QPixmap Load(const std::string& path, QSize size = {}, qreal dpr = 1);

} // namespace modPicture
