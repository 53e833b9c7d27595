// Binary data in form descriptions and the pictures that stream through it: the writer's
// bounded lines, the reader's tolerance of line breaks, blanks and case, its errors naming the
// line, pictures of every graphic class read, drawn and written back unchanged, and image
// lists carrying their images.

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/ImgList.h>

#include <QBuffer>
#include <QPainter>
#include <QtTest>

using namespace vesk;

namespace {

/// A component with a binary property and a picture.
class TBlobHolder : public TComponent {
  VESK_COMPONENT(TBlobHolder, TComponent)
public:
  std::string Blob() const { return FBlob; }
  void SetBlob(const std::string& V) { FBlob = V; }
  const WideString& Title() const { return FTitle; }
  void SetTitle(const WideString& V) { FTitle = V; }
  TPicture* Picture() const { return FPicture.get(); }

protected:
  // The picture is built with this component as its constructor argument and held by unique_ptr,
  // so it exists from the start and goes with its holder. Picture() hands out a borrowed pointer.
  explicit TBlobHolder(TComponent* AOwner) : TComponent(AOwner), FPicture(std::make_unique<TPicture>(this)) {}

private:
  std::string FBlob;
  WideString FTitle;
  std::unique_ptr<TPicture> FPicture;
};

// Binds each published name to its accessors. Picture is registered as a sub-object with a getter
// alone, which is why descriptions reach into it with a dotted name such as Picture.Data.
void DefineBlobHolder(TPropList& L) {
  TPropBuilder<TBlobHolder>(L)
      .Inherit(TComponent::StaticClass())
      .Bin("Blob", &TBlobHolder::Blob, &TBlobHolder::SetBlob)
      .Str("Title", &TBlobHolder::Title, &TBlobHolder::SetTitle)
      .Sub("Picture", &TBlobHolder::Picture);
}
VESK_IMPLEMENT_COMPONENT(TBlobHolder, TComponent, DefineBlobHolder)

std::unique_ptr<TBlobHolder, void (*)(TBlobHolder*)> Read(const std::string& Text) {
  // The cast is unchecked, so Text must describe a TBlobHolder. The deleter calls Free() rather
  // than delete, and a read error leaves as an exception before any pointer is wrapped.
  return {static_cast<TBlobHolder*>(ReadComponentDescription(Text)), [](TBlobHolder* H) { H->Free(); }};
}

// Upper case matters where the result is compared with literals such as "0A0B0C0DFF"; comparing
// hex also keeps failure output legible for arbitrary bytes.
std::string Hex(const std::string& Bytes) {
  return QByteArray::fromStdString(Bytes).toHex().toUpper().toStdString();
}

std::string Encoded(const QImage& Image, const char* Format) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  Image.save(&Buffer, Format);
  return Bytes.toStdString();
}

/// Picture data: the class name's length, the name, the graphic's bytes.
std::string PictureData(const std::string& ClassName, const std::string& Bytes) {
  // The length takes a single byte, so a name may have at most 255 characters. "TPngImage" has
  // nine letters and gives 09, then the name, then the graphic from offset 10.
  return std::string(1, char(ClassName.size())) + ClassName + Bytes;
}

uint32_t Crc32(const char* Bytes, size_t Length) {
  uint32_t Crc = 0xFFFFFFFFu;
  for (size_t I = 0; I < Length; ++I) {
    Crc ^= static_cast<unsigned char>(Bytes[I]);
    for (int K = 0; K < 8; ++K) Crc = Crc >> 1 ^ (0xEDB88320u & (0u - (Crc & 1)));
  }
  return ~Crc;
}

/// A PNG whose header says Width x Height pixels and whose pixels are those of a 1 x 1 picture:
/// what a reader that decodes it finds broken, and one that reads only the header takes as huge.
std::string PngClaiming(uint32_t Width, uint32_t Height) {
  QImage One(1, 1, QImage::Format_ARGB32);
  One.fill(Qt::red);
  std::string Png = Encoded(One, "PNG");
  // The signature (8 bytes), then the IHDR chunk: length, type, width, height, ..., CRC.
  for (int I = 0; I < 4; ++I) {
    Png[16 + I] = char(Width >> (24 - 8 * I));
    Png[20 + I] = char(Height >> (24 - 8 * I));
  }
  const uint32_t Crc = Crc32(Png.data() + 12, 17);
  for (int I = 0; I < 4; ++I) Png[29 + I] = char(Crc >> (24 - 8 * I));
  return Png;
}

/// A solid picture of Width x Height pixels as PNG: a few hundred bytes for megabytes decoded.
std::string SolidPng(int Width, int Height) {
  QImage Image(Width, Height, QImage::Format_RGB32);
  Image.fill(Qt::blue);
  return Encoded(Image, "PNG");
}

// One pixel, the bottom left at (0, 2), differs from the green fill. It shows up flipped or
// shifted rows, and it is the corner that the transparency test expects to vanish.
QImage Sample() {
  QImage Image(5, 3, QImage::Format_ARGB32);
  Image.fill(QColor(10, 200, 30));
  Image.setPixel(0, 2, qRgb(255, 0, 255));
  return Image;
}

}  // namespace

class TestPictureData : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    // QtTest calls initTestCase before the other slots. The descriptions refer to these classes
    // only by name, so both are registered before anything is read.
    RegisterClass(TBlobHolder::StaticClass());
    RegisterClass(TImageList::StaticClass());
  }

  void roundTrip_data() {
    QTest::addColumn<int>("Length");
    // A full line holds 64 digits, that is 32 bytes, so 31, 32 and 33 fall just below, on and just
    // past the line break.
    for (int N : {1, 31, 32, 33, 100, 1000}) QTest::addRow("%d bytes", N) << N;
  }
  void roundTrip() {
    QFETCH(int, Length);
    auto H = Read("object Holder: TBlobHolder\nend\n");
    std::string Bytes;
    // The values start 11, 48, 85 and wrap at 256. As 37 is odd, 256 successive bytes are all
    // different, so the 1000-byte row covers every byte value, zero included.
    for (int I = 0; I < Length; ++I) Bytes += char((I * 37 + 11) & 0xFF);
    H->SetBlob(Bytes);
    const std::string Text = WriteComponentDescription(H.get());
    QVERIFY2(Text.find("  Blob = {\n") != std::string::npos, Text.c_str());
    // Lines of at most 64 digits and the closing brace.
    for (QString Line : QString::fromStdString(Text).split('\n')) {
      // Trimming removes the indentation, so the limit of 65 counts only the digits and a closing
      // brace on the last line.
      Line = Line.trimmed();
      if (!Line.isEmpty() && Line[0].isDigit()) QVERIFY2(Line.size() <= 65, qPrintable(Line));
    }
    auto Again = Read(Text);
    QCOMPARE(Hex(Again->Blob()), Hex(Bytes));
    // Writing what was just read must give the same text, so repeated saving does not alter a
    // description.
    QCOMPARE(WriteComponentDescription(Again.get()), Text);
  }

  void emptyDataIsNotWritten() {
    auto H = Read("object Holder: TBlobHolder\n  Blob = {}\nend\n");
    QCOMPARE(H->Blob(), std::string());
    QCOMPARE(WriteComponentDescription(H.get()), std::string("object Holder: TBlobHolder\nend\n"));
  }

  void theReaderTakesBreaksBlanksAndCase() {
    // The breaks fall between bytes here, with both LF and CRLF endings and a tab. Title follows
    // the brace to show that reading resumes properly after the data.
    auto H = Read("object Holder: TBlobHolder\n  Blob = {0a0B\n   0C 0d\r\n\t ff}\n  Title = 'after'\nend\n");
    QCOMPARE(Hex(H->Blob()), std::string("0A0B0C0DFF"));
    QCOMPARE(H->Title(), WideString(u"after"));
  }

  void errors_data() {
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Message");
    QTest::newRow("odd number of digits")
        << "object Holder: TBlobHolder\n  Title = 'x'\n  Blob = {\n    0A0\n    BC}\nend\n"
        << "Line 3: Invalid binary data begun on line 3: an odd number of hexadecimal digits";
    // Unlike the odd count, a bad digit is reported on its own line, 4, and not on the line of the
    // opening brace.
    QTest::newRow("a letter that is no digit")
        << "object Holder: TBlobHolder\n  Blob = {\n    0A0B\n    0G}\nend\n"
        << "Line 4: Invalid binary data: 'G' is not a hexadecimal digit";
    // The two bytes are one accented letter in UTF-8. The reader works byte by byte, so the
    // message gives the first of them in hexadecimal.
    QTest::newRow("a byte outside ASCII") << "object Holder: TBlobHolder\n  Blob = {0A\xC3\xA9}\nend\n"
                                          << "Line 2: Invalid binary data: $C3 is not a hexadecimal digit";
    QTest::newRow("no closing brace") << "object Holder: TBlobHolder\n  Blob = {\n    0A0B\n"
                                      << "Line 2: Missing '}' of the binary data begun on line 2";
    QTest::newRow("binary data for a string")
        << "object Holder: TBlobHolder\n  Title = {00}\nend\n"
        << "Line 2: Invalid property value for Title: expected a string, found binary data";
    QTest::newRow("a string for binary data")
        << "object Holder: TBlobHolder\n  Blob = 'x'\nend\n"
        << "Line 2: Invalid property value for Blob: expected binary data { ... }, found a string";
    QTest::newRow("picture data of an unknown class")
        << QString::fromStdString("object Holder: TBlobHolder\n  Picture.Data = {\n    " +
                                  Hex(PictureData("TGifImage", "GIF89a")) + "}\nend\n")
        << "Line 2: Picture data names the graphic class 'TGifImage', which is not one of TPngImage, TBitmap, "
           "TJPEGImage";
    QTest::newRow("picture data that is no picture")
        << QString::fromStdString("object Holder: TBlobHolder\n  Picture.Data = {" +
                                  Hex(PictureData("TPngImage", "not a png at all")) + "}\nend\n")
        << "Line 2: Picture data holds no readable TPngImage graphic";
    QTest::newRow("picture data without a graphic")
        << "object Holder: TBlobHolder\n  Picture.Data = {0954506E67496D616765}\nend\n"
        << "Line 2: Picture data too short: it must hold a graphic class name and the graphic";
  }
  void errors() {
    QFETCH(QString, Text);
    QFETCH(QString, Message);
    try {
      ReadComponentDescription(Text.toStdString());
      // QFAIL returns from the slot, so a description that reads without an exception fails its
      // row here.
      QFAIL("no error");
    } catch (const EReadError& E) {
      // Only the start of the message is compared, so the reader may append further detail.
      QVERIFY2(QString(E.what()).startsWith(Message), E.what());
    }
  }

  void pictures_data() {
    QTest::addColumn<QString>("ClassName");
    QTest::addColumn<QString>("Format");
    QTest::newRow("PNG") << "TPngImage" << "PNG";
    QTest::newRow("bitmap") << "TBitmap" << "BMP";
  }
  void pictures() {
    QFETCH(QString, ClassName);
    QFETCH(QString, Format);
    // All digits go on one line, far beyond the 64 the writer allows itself; the reader sets no
    // such limit.
    const std::string Data = PictureData(ClassName.toStdString(), Encoded(Sample(), qPrintable(Format)));
    const std::string Text = "object Holder: TBlobHolder\n  Picture.Data = {\n    " + Hex(Data) + "}\nend\n";
    auto H = Read(Text);
    TPicture* P = H->Picture();
    QVERIFY(P->HasGraphic());
    QCOMPARE(P->Width(), 5);
    QCOMPARE(P->Height(), 3);
    // The mask drops the alpha byte, so only red, green and blue are compared.
    QCOMPARE(P->Image().pixel(1, 1) & 0xFFFFFF, qRgb(10, 200, 30) & 0xFFFFFFu);
    // Written back byte for byte, whatever class it came as.
    auto Again = Read(WriteComponentDescription(H.get()));
    // Comparing the stored bytes instead of pixels would expose a graphic that had been decoded
    // and encoded again on the way.
    QCOMPARE(Hex(Again->Picture()->Data()), Hex(Data));
  }

  void aPictureSetInCodeIsWrittenAsPng() {
    auto H = Read("object Holder: TBlobHolder\nend\n");
    int Changes = 0;
    H->Picture()->OnChange = [&](TObject*) { ++Changes; };
    H->Picture()->SetImage(Sample());
    QCOMPARE(Changes, 1);
    const std::string Data = H->Picture()->Data();
    // Ten characters are the length byte and the nine-letter class name; the four after them open
    // the PNG signature.
    QCOMPARE(Data.substr(0, 10), std::string("\x09TPngImage"));
    QCOMPARE(Data.substr(10, 4), std::string("\x89PNG"));
    auto Again = Read(WriteComponentDescription(H.get()));
    // QImage equality also compares the pixel format, so the decoded picture is brought to
    // Sample()'s format first. PNG is lossless, so the pixels then match exactly.
    QCOMPARE(Again->Picture()->Image().convertToFormat(QImage::Format_ARGB32), Sample());
    // Clearing it removes the data from the description.
    H->Picture()->Clear();
    QCOMPARE(WriteComponentDescription(H.get()), std::string("object Holder: TBlobHolder\nend\n"));
  }

  void imageListsCarryTheirImages() {
    auto* List = static_cast<TImageList*>(ReadComponentDescription("object Small: TImageList\n  Height = 8\n  Width = 6\nend\n"));
    // Three different colours make the order of the images visible: index 1 must come back green
    // and index 2 blue.
    for (QRgb C : {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)}) {
      QImage Image(6, 8, QImage::Format_ARGB32);
      Image.fill(C);
      List->Add(Image);
    }
    const std::string Text = WriteComponentDescription(List);
    List->Free();
    QVERIFY2(Text.find("  Bitmap = {\n") != std::string::npos, Text.c_str());
    auto* Again = static_cast<TImageList*>(ReadComponentDescription(Text));
    QCOMPARE(Again->Count(), 3);
    QCOMPARE(Again->Pixmap(1).toImage().pixel(3, 4) & 0xFFFFFF, qRgb(0, 128, 0) & 0xFFFFFFu);
    QCOMPARE(Again->Pixmap(2).toImage().pixel(5, 7) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFFu);
    QCOMPARE(WriteComponentDescription(Again), Text);
    Again->Free();
    // A picture that is no strip of the list's size is an error on its line.
    const std::string Wrong = "object Small: TImageList\n  Height = 9\n  Width = 6\n  Bitmap = {" +
                              Hex(PictureData("TPngImage", Encoded(Sample(), "PNG"))) + "}\nend\n";
    try {
      ReadComponentDescription(Wrong);
      QFAIL("no error");
    } catch (const EReadError& E) {
      // A 5 x 3 picture cannot be cut into 6 x 9 images. Bitmap stands on the fourth line, after
      // Height and Width, so both sizes are already known when it is read.
      QCOMPARE(QString(E.what()), QString("Line 4: The images of image list Small are a 5 x 3 picture, not a strip of 6 x 9 images"));
    }
  }

  // Pictures small in the text and large decoded count against one budget for the whole
  // description; the one that passes it is refused at its line, and one whose header alone
  // passes it is not decoded at all.
  void picturesShareOneBudget() {
    const std::string Picture = Hex(PictureData("TPngImage", SolidPng(1024, 1024)));  // 4 MB decoded
    std::string Text = "object Root: TBlobHolder\n";
    for (int I = 0; I < 3; ++I)
      Text += "  object H" + std::to_string(I) + ": TBlobHolder\n    Picture.Data = {" + Picture + "}\n  end\n";
    Text += "end\n";
    // Each picture stands on line 3 of its object: lines 3, 6 and 9.
    auto Budget = [&](int64_t Megabytes) {
      TReadLimits Limits;
      Limits.MaxPictureMemory = Megabytes << 20;
      ReadComponentDescription(Text, nullptr, {}, Limits)->Free();
    };
    Budget(12);
    try {
      Budget(10);
      QFAIL("no error");
    } catch (const EReadError& E) {
      QCOMPARE(QString(E.what()),
               QString("Line 9: A picture of 1024 x 1024 pixels takes the decoded pictures to 12 MB, past the limit of 10 MB"));
    }
    // Image lists count too.
    const std::string Strip = "object L: TImageList\n  Height = 1024\n  Width = 1024\n  Bitmap = {" + Picture + "}\nend\n";
    try {
      TReadLimits Limits;
      Limits.MaxPictureMemory = 3 << 20;
      ReadComponentDescription(Strip, nullptr, {}, Limits)->Free();
      QFAIL("no error");
    } catch (const EReadError& E) {
      QVERIFY2(QString(E.what()).startsWith("Line 4: A picture of 1024 x 1024 pixels"), E.what());
    }
    // By default the pictures take at most 256 MB, and a header past that stops the reader.
    try {
      ReadComponentDescription("object H: TBlobHolder\n  Title = 'x'\n  Picture.Data = {" +
                               Hex(PictureData("TPngImage", PngClaiming(8200, 8200))) + "}\nend\n");
      QFAIL("no error");
    } catch (const EReadError& E) {
      QCOMPARE(QString(E.what()),
               QString("Line 3: A picture of 8200 x 8200 pixels takes the decoded pictures to 257 MB, past the limit of 256 MB"));
    }
  }

  void aTransparentBitmapLosesItsCornerColour() {
    TPicture P;
    // RGB32 carries no alpha, so whatever shows through later comes from SetTransparent and not
    // from the image itself.
    QImage Opaque = Sample().convertToFormat(QImage::Format_RGB32);
    P.SetImage(Opaque);
    P.SetTransparent(true);
    QImage Target(5, 3, QImage::Format_ARGB32);
    Target.fill(Qt::white);
    {
      // The inner block ends the binding, the canvas and the painter, in that order, before the
      // target's pixels are examined.
      QPainter Painter(&Target);
      TCanvas C;
      TCanvasPainting Binding(C, Painter, Bounds(0, 0, 5, 3));
      P.Draw(&C, 0, 0);
    }
    QCOMPARE(Target.pixel(0, 2) & 0xFFFFFF, 0xFFFFFFu);  // the corner's colour shows through
    QCOMPARE(Target.pixel(1, 1) & 0xFFFFFF, qRgb(10, 200, 30) & 0xFFFFFFu);
  }
};

// Supplies main() with the application object that Qt requires before the image lists can make
// pixmaps. The moc output is included below because the Q_OBJECT class is declared in a source
// file.
QTEST_MAIN(TestPictureData)
#include "tst_picturedata.moc"
