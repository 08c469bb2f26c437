#pragma once
// One row of a friend list, read from "ccb/FriendsCell": the player's name, the level in digit
// images, a left button (shown or hidden by the relation kind), a right button and a sub
// button, each handing the row's entry to the panel that shows the list
// (CCPanel::cellCallBack with 0, 1 or 2), which decides what it does.
//
// FriendsCell (cell kind 9, the friend screen's rows) captions its buttons with language
// texts on labels and draws the level in digit font 1.  FriendSearchCell (cell kind 24)
// captions them with sprite frames and draws the level in digit font 7; no screen lists that
// kind, and its file must hold the captions as sprites.
//
// A row keeps a reference to its entry, so an entry the model removes while the row is on
// screen stays valid until the row shows another.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class FriendArena;

// What the two rows share: the bound members, the buttons and the filling of name and level.
class FriendRowCell : public TableCell {
public:
    ~FriendRowCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    // The level label's own text becomes one blank.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows `record` when it is a FriendArena; anything else clears the row's entry.
    void updateCell(engine::CCObject* record) override;

    void callBackBtnLeft(engine::CCObject* sender);
    void callBackBtn(engine::CCObject* sender);
    void callBackSubBtn(engine::CCObject* sender);

    FriendArena* getEntry() const { return m_pEntry; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::CCMenuItemImage* getLeftButton() const { return m_pBtnLeft; }

protected:
    FriendRowCell() = default;
    // Binds the two captions of the row's class.
    virtual bool bindCaption(const char* name, engine::CCNode* node) = 0;
    // Captions and the left button by relation kind.
    virtual void showRelation(int kind) = 0;
    virtual int digitFont() const = 0;
    virtual const char* rowName() const = 0;

    engine::CCMenuItemImage* m_pBtnLeft = nullptr;

private:
    void report(int button);

    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCLabelTTF* m_pLevel = nullptr;
    FriendArena* m_pEntry = nullptr;  // retained
};

class FriendsCell : public FriendRowCell {
public:
    static FriendsCell* create();
    ~FriendsCell() override;

    engine::CCLabelTTF* getLeftCaption() const { return m_sLeftBtnFont; }
    engine::CCLabelTTF* getRightCaption() const { return m_sRightBtnFont; }

protected:
    bool bindCaption(const char* name, engine::CCNode* node) override;
    void showRelation(int kind) override;
    int digitFont() const override { return 1; }
    const char* rowName() const override { return "FriendsCell"; }

private:
    engine::CCLabelTTF* m_sLeftBtnFont = nullptr;
    engine::CCLabelTTF* m_sRightBtnFont = nullptr;
};

class FriendSearchCell : public FriendRowCell {
public:
    static FriendSearchCell* create();
    ~FriendSearchCell() override;

    engine::CCSprite* getLeftCaption() const { return m_sLeftBtnFont; }
    engine::CCSprite* getRightCaption() const { return m_sRightBtnFont; }

protected:
    bool bindCaption(const char* name, engine::CCNode* node) override;
    void showRelation(int kind) override;
    int digitFont() const override { return 7; }
    const char* rowName() const override { return "FriendSearchCell"; }

private:
    engine::CCSprite* m_sLeftBtnFont = nullptr;
    engine::CCSprite* m_sRightBtnFont = nullptr;
};

class FriendsCellLoader : public PanelLoader<FriendsCellLoader, FriendsCell> {};
class FriendSearchCellLoader : public PanelLoader<FriendSearchCellLoader, FriendSearchCell> {};
