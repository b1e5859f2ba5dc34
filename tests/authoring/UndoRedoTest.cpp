// Undo and redo are exact: random edits on every sample scene and on the hand-written scene,
// undone one by one, pass back through every text they made to the text as loaded, byte for
// byte, and redone give the edited text again. Groups make one step; the history keeps to its
// budget; "modified" follows the saved text.
#include <random>

#include "DocumentSupport.h"

namespace {

using authoring::EditResult;
using authoring::ItemRef;
using authoring::SceneDocument;

class RandomEditor {
public:
    RandomEditor(SceneDocument& doc, unsigned seed) : doc_(doc), rng_(seed) {}

    // One random edit (sometimes a group of moves, as one drag makes).
    EditResult Edit() {
        const int bodies = doc_.BodyCount();
        switch (Pick(13)) {
            case 0:
                return doc_.MoveBodies(SomeBodies(), b2Vec2(Real(-3, 3), Real(-3, 3)));
            case 1:
                return doc_.RotateBodies(SomeBodies(), Real(-1, 1), b2Vec2(Real(-5, 5), 0));
            case 2:
                return doc_.SetFloat(ItemRef::Body(Pick(bodies)), "angle", Real(-3, 3));
            case 3: {
                const int b = Pick(bodies);
                const int fixtures = doc_.FixtureCount(b);
                if (fixtures == 0) return doc_.SetFloat(ItemRef::Body(b), "gravityScale", 0.5f);
                return doc_.SetFloat(ItemRef::Fixture(b, Pick(fixtures)), "friction", Real(0, 1));
            }
            case 4:
                return doc_.AddBox(b2Vec2(Real(-10, 10), Real(0, 30)));
            case 5:
                return doc_.AddCircle(b2Vec2(Real(-10, 10), Real(0, 30)), Real(0.1f, 2));
            case 6:
                return doc_.AddEdge(b2Vec2(Real(-10, 0), Real(0, 5)),
                                    b2Vec2(Real(1, 10), Real(0, 5)));
            case 7:
                return doc_.DuplicateBodies(SomeBodies(), b2Vec2(Real(-5, 5), 5));
            case 8:
                return doc_.DeleteBodies(SomeBodies());
            case 9:
                return doc_.JoinRevolute(Pick(bodies), Pick(bodies), b2Vec2(0, 10));
            case 10:
                return doc_.JoinDistance(Pick(bodies), Pick(bodies));
            case 11:
                return doc_.SetVector(ItemRef::World(), "gravity", b2Vec2(0, Real(-20, 0)));
            default: {
                doc_.BeginGroup();
                const std::vector<int> dragged = SomeBodies();
                EditResult r;
                for (int i = 0; i < 4; ++i) r = doc_.MoveBodies(dragged, b2Vec2(0.1f, -0.05f));
                doc_.EndGroup();
                return r;
            }
        }
    }

private:
    int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    std::vector<int> SomeBodies() {
        std::vector<int> bodies;
        const int n = 1 + Pick(3);
        for (int i = 0; i < n; ++i) bodies.push_back(Pick(doc_.BodyCount()));
        return bodies;
    }

    SceneDocument& doc_;
    std::mt19937 rng_;
};

void CheckUndoRedoExact(const std::string& path, unsigned seed) {
    SCOPED_TRACE(path + " seed " + std::to_string(seed));
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadFile(path, &error)) << error;
    const std::string loaded = doc.Text();

    std::vector<std::string> texts{loaded};  // the text after each step
    RandomEditor editor(doc, seed);
    int accepted = 0;
    for (int i = 0; i < 30; ++i) {
        const std::string before = doc.Text();
        const EditResult r = editor.Edit();
        if (!r.ok) {
            EXPECT_FALSE(r.message.empty());
            EXPECT_EQ(doc.Text(), before) << "a refused edit changed the text: " << r.message;
            continue;
        }
        ++accepted;
        if (doc.Text() != texts.back()) texts.push_back(doc.Text());
    }
    EXPECT_GT(accepted, 10);
    ASSERT_EQ(doc.UndoSteps(), static_cast<int>(texts.size()) - 1);
    const std::string edited = doc.Text();

    for (size_t k = texts.size() - 1; k > 0; --k) {
        ASSERT_TRUE(doc.Undo());
        ASSERT_EQ(doc.Text(), texts[k - 1]) << "undo of step " << k;
    }
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(doc.Text(), loaded);
    EXPECT_FALSE(doc.Modified());

    while (doc.Redo()) {
    }
    EXPECT_EQ(doc.Text(), edited);
    EXPECT_EQ(doc.Modified(), edited != loaded);
}

TEST(UndoRedo, RandomEditsOnTheSampleScenesUndoToTheLoadedText) {
    for (const std::string& path : SampleScenePaths())
        for (const unsigned seed : {1u, 2u}) CheckUndoRedoExact(path, seed);
}

TEST(UndoRedo, RandomEditsOnAHandWrittenDecimalSceneUndoToTheLoadedText) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) CheckUndoRedoExact(HandwrittenPath(), seed);
}

TEST(UndoRedo, AGroupIsOneStepAndCancellingItPutsTheTextBack) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadFile(HandwrittenPath(), &error)) << error;
    const std::string loaded = doc.Text();

    doc.BeginGroup();
    doc.BeginGroup();  // nested: only the outermost counts
    ASSERT_TRUE(doc.MoveBodies({1}, b2Vec2(1, 0)).ok);
    doc.EndGroup();
    ASSERT_TRUE(doc.MoveBodies({1}, b2Vec2(1, 0)).ok);
    EXPECT_TRUE(doc.InGroup());
    EXPECT_FALSE(doc.Undo());
    doc.EndGroup();
    EXPECT_EQ(doc.UndoSteps(), 1);
    EXPECT_EQ(doc.BodyPosition(1).x, 1.5f + 1.0f + 1.0f);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), loaded);

    doc.BeginGroup();
    ASSERT_TRUE(doc.MoveBodies({2}, b2Vec2(0, 3)).ok);
    EXPECT_TRUE(doc.Modified());
    doc.CancelGroup();
    EXPECT_EQ(doc.Text(), loaded);
    EXPECT_FALSE(doc.InGroup());
    EXPECT_FALSE(doc.Modified());
    // The undone step stays redoable: a cancelled group recorded nothing.
    EXPECT_EQ(doc.RedoSteps(), 1);
}

TEST(UndoRedo, ModifiedFollowsTheSavedText) {
    DocumentOnDisk disk(HandwrittenPath());
    SceneDocument& doc = disk.doc;
    EXPECT_FALSE(doc.Modified());
    ASSERT_TRUE(doc.MoveBodies({1}, b2Vec2(1, 0)).ok);
    EXPECT_TRUE(doc.Modified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.Modified());
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(doc.Modified());
    std::string error;
    ASSERT_TRUE(doc.Save(&error)) << error;
    EXPECT_FALSE(doc.Modified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Modified());
    ASSERT_TRUE(doc.Redo());
    EXPECT_FALSE(doc.Modified());
    // A new edit after an undo past the save can never come back to the saved text.
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.MoveBodies({2}, b2Vec2(0, 1)).ok);
    ASSERT_TRUE(doc.Undo());
    EXPECT_NE(doc.Text(), FileText(disk.path));
    EXPECT_TRUE(doc.Modified());
}

TEST(UndoRedo, TheHistoryKeepsToItsBudgetDroppingTheOldestSteps) {
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadFile(SampleScenePaths()[0], &error)) << error;
    const std::string loaded = doc.Text();
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(doc.MoveBodies({i % 5}, b2Vec2(0.5f, 0)).ok);
    EXPECT_EQ(doc.UndoSteps(), 100);
    // A move keeps only the changed position, well under 200 bytes (about 80).
    EXPECT_LT(doc.HistoryBytes() / 100, 200u);

    const size_t perStep = doc.HistoryBytes() / 100;
    doc.SetHistoryBudget(perStep * 30);
    EXPECT_LE(doc.HistoryBytes(), perStep * 30);
    EXPECT_GT(doc.UndoSteps(), 20);
    EXPECT_LT(doc.UndoSteps(), 100);
    const std::string edited = doc.Text();
    while (doc.Undo()) {
    }
    // The oldest steps are gone: undo stops short of the loaded text, which is not the saved one.
    EXPECT_NE(doc.Text(), loaded);
    EXPECT_TRUE(doc.Modified());
    while (doc.Redo()) {
    }
    EXPECT_EQ(doc.Text(), edited);

    // However small the budget, the latest step is kept.
    doc.SetHistoryBudget(1);
    EXPECT_EQ(doc.UndoSteps(), 1);
    ASSERT_TRUE(doc.DeleteBodies({0, 1, 2}).ok);
    EXPECT_EQ(doc.UndoSteps(), 1);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), edited);
}

}  // namespace
