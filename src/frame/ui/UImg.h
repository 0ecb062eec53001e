#pragma once
// The image module: the pictures of the buttons, drawn in code so that the
// program carries no image files. The windows take them from the lists of
// `DMImg`, created last at start-up.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <vector>

// Pictures the program draws.
enum class Glyph {
    Pasta,      // folder
    Gerar,      // generate (gear with arrow)
    Cancelar,   // red cross
    Ok,         // green tick
    Sair,       // exit (power sign)
    Log,        // sheet with lines
    Site,       // globe
    Entidade,   // building
    Receita,    // coins
    Imprimir,   // printer
    Erro,       // red circle with "!"
    Ampulheta,  // hourglass
    Logo,       // the maker's mark
};

// One picture at the given size; `active` draws the highlighted state.
QPixmap DrawGlyph(Glyph glyph, int size, bool active = false);
// Both states as an icon (normal, and active for hover and press).
QIcon GlyphIcon(Glyph glyph, int size);
// The program's icon (the mark of the main window's banner), for every
// window's title bar.
QIcon IconePrograma();
// The banner of the main window's top band.
QPixmap DrawBanner(QSize size);

// A list of pictures of one size; index as in the list's enum below.
class TImageList {
public:
    explicit TImageList(int size = 16) : m_size(size) {}
    int Width() const { return m_size; }
    int Count() const { return int(m_icons.size()); }
    QIcon Icon(int index) const;          // null icon when out of range
    QPixmap Pixmap(int index) const;
    void Add(Glyph glyph);

private:
    int m_size;
    std::vector<QIcon> m_icons;
};

class TDMImg {
public:
    TDMImg();

    // Indexes shared by the lists (each list holds every picture, in the
    // order of the Glyph enum).
    static int Index(Glyph glyph) { return int(glyph); }

    TImageList Img16x16{16};
    TImageList ImgImpressao{24};
    TImageList Img24x24{24};
    TImageList ImgCadastro26x26{24};
    TImageList ImgGeral26x26{24};
    TImageList ImgCadastro32x32{32};
    TImageList ImgGeral32x32{32};
    TImageList ImgGeral48x48{48};
    TImageList Imagens_2016{16};
    TImageList IMG{16};
    TImageList Imagens{16};
};

// Created last at start-up; null before.
extern TDMImg *DMImg;
