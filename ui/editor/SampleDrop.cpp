// Audio files dragged onto the editor become the TEXTURE sample: a drag that
// carries one shows the SYNTH page's TEXTURE view, a drop loads the first
// listed file that reads.
#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"
#include "processor/TextureLoading.h"
#include "ui/controls/TextureDisplay.h"

namespace
{
bool isAudioPath (const juce::String& path)
{
    return hasTextureExtension (juce::File::createFileWithoutCheckingPath (path));
}
} // namespace

bool VeyraKestaEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& path : files)
        if (isAudioPath (path))
            return true;
    return false;
}

void VeyraKestaEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    selectPage (1);
    synthPage.showView (2);
    synthPage.textureDisplay->dropHighlight = true;
    synthPage.textureDisplay->repaint();
}

void VeyraKestaEditor::fileDragExit (const juce::StringArray&)
{
    synthPage.textureDisplay->dropHighlight = false;
    synthPage.textureDisplay->repaint();
}

void VeyraKestaEditor::filesDropped (const juce::StringArray& files, int, int)
{
    fileDragExit (files);

    juce::String firstFailure;
    for (const auto& path : files)
    {
        if (! isAudioPath (path))
            continue;

        const juce::File file (path);
        if (processorRef.loadTextureFile (file))
            return;

        if (firstFailure.isEmpty())
            firstFailure = veyra::kesta::ui::textureLoadFailure (file);
    }

    // Nothing loaded: the sample stays, and the status line says why.
    if (firstFailure.isNotEmpty())
        setStatus (firstFailure);
}
