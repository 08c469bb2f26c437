#pragma once
// The frame of the visit of a node that draws its content itself (a batch node, a render
// texture) with the grid hooks around it.
namespace engine {

class CCNode;

// Pushes the model-view matrix and, when the node's grid is active, runs the grid's
// beforeDraw and the ancestors' transforms; answers whether the grid was active.  The caller
// then transforms the node and draws it.  Only for a visible node.
bool beginGridVisit(CCNode* node);
// With beginGridVisit's answer: the grid's afterDraw, the matrix popped, and the node's
// order of arrival reset.
void endGridVisit(CCNode* node, bool gridActive);

}  // namespace engine
