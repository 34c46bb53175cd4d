import QtQuick
import QtQuick.Controls
import QtQuick.Pdf
import Quillbrook

// The in-app PDF viewer: the file downloaded into the cache (the loading indicator meanwhile),
// its pages fitted to the width one under the other, and the page number over them. A file that
// cannot be downloaded or read shows an error mark, "Error reading file." and "Retry".
Item {
    id: viewer
    property string source
    readonly property int pageCount: controller.pageCount
    readonly property bool failed: controller.state === ScreenController.LoadState.Failed
    objectName: "pdfViewer"

    PdfViewerController {
        id: controller
        source: viewer.source
        document: PdfDocument {}
    }

    StateView {
        anchors.fill: parent
        loadState: controller.state

        // The pages one under the other, each drawn once at the width of the viewer.
        ListView {
            id: pages
            objectName: "pdfPages"
            anchors.fill: parent
            visible: viewer.pageCount > 0
            clip: true
            spacing: 6
            model: visible ? viewer.pageCount : 0
            // The page at the middle of the view (or just below, where the middle falls between two).
            readonly property int currentPage: Math.max(0, indexAt(0, contentY + height / 2),
                                                        indexAt(0, contentY + height / 2 + spacing))
            ScrollBar.vertical: ScrollBar {}
            // The paper is white whatever the page paints.
            delegate: Rectangle {
                id: paper
                required property int index
                readonly property size pointSize: image.document.pagePointSize(paper.index)
                width: paper.ListView.view.width
                height: paper.pointSize.width > 0 ? paper.width * paper.pointSize.height / paper.pointSize.width : 0
                color: Theme.paper
                PdfPageImage {
                    id: image
                    anchors.fill: parent
                    // qmllint disable
                    document: controller.document
                    // qmllint enable
                    currentFrame: paper.index
                    asynchronous: true
                    sourceSize.width: paper.width * Screen.devicePixelRatio
                }
            }
        }
        Label {
            objectName: "pdfPageNumber"
            visible: pages.visible
            anchors.right: parent.right; anchors.bottom: parent.bottom; anchors.margins: 16
            padding: 6
            text: (pages.currentPage + 1) + " / " + viewer.pageCount
            color: Theme.onMedia
            background: Rectangle { color: Theme.mediaControls; radius: 4 }
        }

        otherView: FailureView {
            objectName: "pdfError"
            anchors.fill: parent
            messageName: "pdfErrorText"
            message: qsTr("Error reading file.")
            onRetry: controller.retry()
        }
    }
}
