// Checks of the masonry input that the pages run before the engineer may
// leave them: the walls of the wall-system input (M1test), the loads of all
// walls (M6test), the supports of one wall (M7_test), and the support-code
// test Lager_te. A check that fails shows a numbered message through a
// CheckDisplay, makes the faulty wall current and names the field for the
// cursor in ResumeRow and ResumeColumn; it changes nothing else.
#pragma once

#include <string>
#include <vector>

#include "masonry/input/mwein.h"

namespace vx::masonry {

// What a check shows. The screen implements it with the message and help
// routines; tests record the calls.
class CheckDisplay {
 public:
  struct HelpValue {
    int column;
    int row;
    std::string text;
  };
  virtual ~CheckDisplay() = default;
  // A message of the program's message file by number.
  virtual void Message(int number) = 0;
  // A message with the picture of a second number.
  virtual void MessageWithPicture(int number, int second) = 0;
  // A help text with values written at their cells; waits for a key.
  virtual void Help(int number, const std::vector<HelpValue>& values) = 0;
  // The background frames of the input window drawn anew (mode 0..3).
  virtual void DrawInputFrames(int mode) = 0;
  // A block of cells filled with a colour slot.
  virtual void FillBlock(int row, int column, int rows, int columns, int slot) = 0;
};

// The base columns of the opening table (A) and the cross-wall table (B) of
// the walls page, kept by their table editors.
struct TableColumns {
  int opening = 0;
  int crossWall = 0;
};

// Fails (true, message shown) when the value is not > 0 by the sign test.
bool Mwerrl(float value, int message, CheckDisplay& display);
// Fails (true, message shown) when the value is < 0 by the sign test.
bool MwerrlNonNeg(float value, int message, CheckDisplay& display);

// 1 when the input state (screen-state word 1) is not 1 and the cursor
// (words 6 and 7) lies in rows row..row + rows and columns column..column +
// columns, ends included; else 0. The screen passes its words.
int Einwin(int row, int column, int rows, int columns, int inputState, int cursorRow,
           int cursorColumn);

// ---- working lists of one wall ---------------------------------------------

struct Pier {
  float start = 0;
  float length = 0;
  float height = 0;
};
// The wall pieces between openings; a wall without openings is one pier
// over its whole length, both the first and the last.
std::vector<Pier> BuildPiers(const Mwein& rec, int w);
// Length and height of the first pier whose range holds the position (both
// ends included); the outputs keep their values when no pier does.
void FindPier(const std::vector<Pier>& piers, float position, float& length, float& height);

struct CrossWallPlace {
  float start = 0;
  float thickness = 0;
};
// The cross walls of side "L", then of side "R", with their starts.
std::vector<CrossWallPlace> BuildCrossWallList(const Mwein& rec, int w);

struct FreeEdge {
  char side = 'L';
  float start = 0;
  float length = 0;
};
// Appends the free edges of one side (first and last cross-wall row; 0 = none).
void CollectFreeEdges(const Mwein& rec, std::vector<FreeEdge>& edges, char side, int w, int first,
                      int last);

// ---- the checks ------------------------------------------------------------

// 0 all walls pass; 1 a fault; 2 a fault and the input frames were drawn anew.
// changed is 1 when the current wall changed or the page must be redrawn.
int M1test(Mwein& rec, CheckDisplay& display, const TableColumns& columns, int& changed);
// Minimum cross-section of the wall or its piers: 0 pass, 1 fault.
int M1_0test(Mwein& rec, int w, CheckDisplay& display, const TableColumns& columns);
// A cross wall must meet a pier long enough: 0 pass (row 0), 1 fault (-101 shown).
int M1_1test(const Mwein& rec, int w, CheckDisplay& display, int& failingRow);
// Free edges of at most 2.0 m: 0 pass, 1 fault (nothing shown).
int M1_2test(const Mwein& rec, int w);
// Cross walls at most 4.5 m apart: 0 pass, 1 fault (nothing shown).
int M1_3test(const Mwein& rec, int w);

// The test of a pair of support codes ("N" counts as "K"): 0, 1 or 2.
int Lager_te(float value1, char code1, float value2, char code2);

// Loads of all walls: 0 pass; 1 a fault in another wall (made current); 2 a
// fault in the current wall. row and column place the load table.
int M6test(Mwein& rec, CheckDisplay& display, int row, int column, int& changed);
// True when a load of code "vG" lies in an opening of wall w.
bool LoadHitsOpening(const Mwein& rec, int w, int i, float x, float depth, float width);
bool LoadInOpening(float start, float end, float bottom, float top, float left, float right,
                   float height);
// Supports of wall w: 0 pass, else the faulty support row with its partner
// row (0 for a free edge) in partner.
int M7_test(const Mwein& rec, int w, int& partner);
bool RangesOverlap(float a1, float a2, float b1, float b2);

// ---- the closing checks of the earth-pressure and material pages ------------

// Separate walls, step 1, over all walls: 0 pass; 1 a rule failed: its
// message was shown, the faulty wall is current (pageState 1 when it was
// not), ResumeRow and ResumeColumn name the field, ResumeMode 1.
int SeparateWallsClosingCheck(Mwein& rec, CheckDisplay& display, int& pageState);
// Wall system, step 2, over all walls; sets WallWord24 of all ten walls to
// 0 first. Results as above.
int SystemMaterialClosingCheck(Mwein& rec, CheckDisplay& display, int& pageState);

// ---- the pages of the walls above and below ---------------------------------

// The closing check of the page of the wall above (CurrentPage 3) or below
// (CurrentPage 5) over all walls: 0 pass (ResumeMode 0); 1 a rule failed:
// its message was shown, the faulty wall is current (pageState 1 when it was
// not), ResumeRow and ResumeColumn name the faulty field, ResumeMode 1.
int NeighbourPageCheck(Mwein& rec, CheckDisplay& display, int& pageState);

// The closing check of the separate-walls dimensions page over all walls: 0
// pass (ResumeMode 0); 1 a rule failed: its message was shown, the faulty
// wall is current (pageState 1 when it was not), ResumeRow and ResumeColumn
// name the faulty field, ResumeMode stays 1.
int StepCheck3(Mwein& rec, CheckDisplay& display, int& pageState);

// The pending field switches 4 to 8 of these pages: the switch minus 3 (the
// switch becomes 0, the page state 2); any other switch gives 0 and changes
// nothing.
int TakePendingFieldSwitch(int& pendingSwitch, int& pageState);

}  // namespace vx::masonry

namespace vx::masonry {

// The closing check of the ceilings of the wall system, wall by wall up to
// the first fault: the ceiling pairs of a wall of type other than -1 (help
// -111), then per ceiling the live load of a wall of type -1 against its
// category (-98), a free edge on the wall's side (-86) and a slab thickness
// that is not positive (-57). 0 pass; 1 a fault on another wall (made
// current); 2 a fault on the current wall.
int CeilingsCheck(Mwein& rec, CheckDisplay& display);

}  // namespace vx::masonry

namespace vx::masonry {

// The spread of wall u: its height over tan of its spread angle.
float StackSpread(const Mwein& rec, int u);
// The offset rules of stack entry e (after the first) for an entered offset
// v: 0 pass; -120 the offset exceeds the spread, -121 the entry's wall ends
// short of the wall above by more than the spread; `shown` the value of the
// message (v or |d|) and spread the spread.
int StackOffsetRule(const Mwein& rec, int e, float v, float& shown, float& spread);
// The overhang of stack entry e (real e of NeighbourValue13 in storage order).
float& StackOverhang(Mwein& rec, int e);
// The closing check of the wall stack in its order; 0 pass, else the message
// shown, with the faulty entry and the cursor column offset from the list's
// first column.
int StackCheck(Mwein& rec, CheckDisplay& display, int& entry, int& column);

}  // namespace vx::masonry
