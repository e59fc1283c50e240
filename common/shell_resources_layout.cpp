// The resources both programs have alike to the letter.
#include "shell_resources_layout.h"

#include <iterator>

namespace shell_resource_layout {
namespace {
const MenuItemTemplate kOkCancelItems[] = {
    {MF_STRING, IDOK, u"Ok", nullptr},
    {MF_STRING, IDCANCEL, u"Cancel", nullptr},
};
}  // namespace

const MenuTemplate OkCancelMenu = {kOkCancelItems, static_cast<int>(std::size(kOkCancelItems))};

}  // namespace shell_resource_layout
