#pragma once
// The touch order of the game's interface in one place: lower values are served first.  Code
// and tests use these names; no second literal of a priority is kept anywhere.
#include "engine/layers/CCMenu.h"

namespace touchprio {

// Overlays above every screen.
constexpr int kLoading = -48000;
constexpr int kTutorial = -46000;
constexpr int kBoxMenu = -44001;   // a message box's buttons, served before its panel
constexpr int kBoxPanel = -44000;  // the invisible panel that swallows the rest

// Full-screen steps of the story and the battle talks.
constexpr int kSpeechBubble = -28020;
constexpr int kOpeningStory = -16000;

// Pop-ups.
constexpr int kHostBase = -2048;  // the pop-up host's first pop-up, then kHostStep lower each
constexpr int kHostStep = 100;
constexpr int kPopup = -2038;         // every plain pop-up once it entered the scene
constexpr int kFrameMenuOffset = -1;  // a frame's menu relative to the frame
constexpr int kFrameMenu = -2059;     // the common frame's menu after its scene file is read
constexpr int kListPopupEnter = -2148;  // the award list before the host gives it its place

// Screens, lists and menus.
constexpr int kPanel = -512;
constexpr int kPanelHigh = -513;
constexpr int kHeaderMenu = -130;
constexpr int kPage = -129;       // a paged panel's page strip, not swallowing
constexpr int kIconBar = -12;     // a paged panel's icon bar, not swallowing
constexpr int kPageIcon = -11;    // an icon in that bar, served after the bar
constexpr int kCell = -139;
constexpr int kRankAwardMenu = -612;  // the award button's menu in a spending-ranking row
constexpr int kListHost = -129;       // a full-screen panel's list (the mail, friend and chat lists)
constexpr int kChatSpeak = -501;      // the chat's speak button, after the bottom menu
// The friend list's player pop-up, a child of its panel rather than of the pop-up host: it
// swallows at the host's first priority and its buttons are served one before it.
constexpr int kPlayerPopup = kHostBase;
constexpr int kPlayerPopupMenu = kHostBase - 1;
constexpr int kEngineMenu = engine::kCCMenuHandlerPriority;

}  // namespace touchprio
