#pragma once
// The sheet the mail, friend and chat screens share: the tab captions, the rows' plates and
// buttons and the mail-writing pop-up's heading.
namespace social {

inline constexpr const char* kSheet = "image/ui/friendAndMail/friendAndMail.plist";
inline constexpr const char* kSheetTexture = "image/ui/friendAndMail/friendAndMail.png";

}  // namespace social
