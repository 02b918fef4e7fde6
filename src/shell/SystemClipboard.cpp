// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SystemClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "document/Frontplatte.h"
#include "document/Zwischenablage.h"
#include "output/PictureExport.h"
#include "shell/canvas/QtCanvas.h"

namespace {
// Screen resolution of the picture for other programs.
constexpr double kPictureDpi = 150;

QByteArray StreamBytes(const TZwischenablage& z) {
  const auto& b = z.Stream.Bytes();
  return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}
}  // namespace

QMimeData* MakeClipboardData(const TPlatine& p, const TZwischenablage& z) {
  auto* data = new QMimeData;
  data->setData(kObjectsMimeType, StreamBytes(z));
  // The selection without the panel behind it.
  const TPlatine::TPictureFrame f = p.PictureFrame(false, true, kPictureDpi);
  if (!f.Empty() && qint64(f.Width) * f.Height <= 64LL * 1024 * 1024) {
    QImage img(f.Width, f.Height, QImage::Format_ARGB32_Premultiplied);
    if (!img.isNull()) {
      img.fill(Qt::transparent);
      {
        QtCanvas c(img);
        p.PaintPicture(c, f, true, false);
      }
      QByteArray png;
      QBuffer buf(&png);
      buf.open(QIODevice::WriteOnly);
      img.save(&buf, "PNG");
      data->setData("image/png", png);
      data->setImageData(img);
    }
  }
  const std::string svg = PaintSvg(p, false, true);
  if (!svg.empty()) data->setData("image/svg+xml", QByteArray::fromStdString(svg));
  return data;
}

bool TakeSystemClipboard(TZwischenablage& z) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(kObjectsMimeType)) return false;
  const QByteArray bytes = data->data(kObjectsMimeType);
  if (bytes.size() < 2 || bytes == StreamBytes(z)) return false;
  z.Stream.Clear();
  z.Stream.Write(bytes.constData(), std::size_t(bytes.size()));
  z.Stream.Seek(0);
  z.Filled = true;
  return true;
}

void ConnectSystemClipboard(QObject* owner, TZwischenablage& z, std::function<void()> changed) {
  TZwischenablage* clip = &z;
  z.OnCopied.SubscribeForever([clip](TPlatine& p) { QGuiApplication::clipboard()->setMimeData(MakeClipboardData(p, *clip)); });
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, owner, [clip, changed] {
    if (TakeSystemClipboard(*clip) && changed) changed();
  });
  TakeSystemClipboard(z);
}
