// A picture whose drawing fails: the drawer reports the error under its
// routine's name and returns, so the caller goes on with the rest.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/base/Paths.h"
#include "platform/gfx/DcBackend.h"
#include "platform/gfx/DeviceContext.h"
#include "symboldb/framework/ErrorReport.h"
#include "symboldb/kinds/pictures/Graphic.h"
#include "symboldb/kinds/pictures/PictureDrawing.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// A device whose every drawing call fails, as a printer that went away would.
class FailingBackend : public gfx::DcBackend {
public:
    gfx::Size deviceSize() const override { return {200, 200}; }
    void draw(const gfx::DcState&, const gfx::DrawCall&) override { throw std::runtime_error("Printer is weg"); }
};

std::string readReport()
{
    auto path = ResolvePath(ErrorReportFileName());
    if (!path)
        return {};
    std::ifstream in(*path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(DrawExternalImage, AFailingDrawIsReportedUnderTheRoutinesNameAndReturns)
{
    if (auto path = ResolvePath(ErrorReportFileName()))
        std::remove(path->c_str());
    TGraphic picture(TGraphicKind::Bitmap, gfx::Picture::fromDib(gfx::Dib::create(8, 4, 24).value()));
    FailingBackend device;
    gfx::DeviceContext dc(device);
    TModifiers modifiers;
    for (int stretch : {0, 1}) {
        TCanvas canvas(dc);
        if (stretch)
            modifiers.Include(7);
        bool drawn = true;
        EXPECT_NO_THROW(drawn = DrawGraphicInRect(canvas, picture, {0, 0, 100, 100}, 2, modifiers));
        EXPECT_FALSE(drawn);
        const std::string report = readReport();
        EXPECT_NE(report.find("Error message:\r\nDrawExternalImage: Printer is weg"), std::string::npos) << report;
    }
}
