\version "2.24.0"
% Für Elise, WoO 59 (Beethoven), note for note after the Breitkopf & Härtel edition
% as engraved for the Mutopia Project (see README.md). Repeats as printed; the
% script plays them written out. Left out: the grace notes (f' a' before the F major
% episode, the appoggiatura b flat in its fourth bar).
% Off the keyboard, so moved by an octave (written here where they sound): the
% edition's A1, an octave higher, where it joins the A2 it doubles (A pedal bars 9
% and 19, the last chord); the rising arpeggios and the chromatic run back, which
% reach E7, an octave lower (A pedal bars 19 to 23).

\header {
  title = "Für Elise"
  subtitle = "WoO 59"
  composer = "Ludwig van Beethoven"
  tagline = ##f
}

% The theme's seven bars, after its pickup.
themeRight = {
  e''16 dis'' e'' b' d'' c'' | a'8 r16 c' e' a' | b'8 r16 e' gis' b' |
  c''8 r16 e' e'' dis'' | e''16 dis'' e'' b' d'' c'' | a'8 r16 c' e' a' |
  b'8 r16 e' c'' b' |
}
themeLeft = {
  R4. | a,16 e a r r8 | e,16 e gis r r8 | a,16 e a r r8 | R4. |
  a,16 e a r r8 | e,16 e gis r r8 |
}
% The last six bars of the theme, as the C major answer leads back into it.
themeEndRight = {
  a'8 r16 c' e' a' | b'8 r16 e' gis' b' | c''8 r16 e' e'' dis'' |
  e''16 dis'' e'' b' d'' c'' | a'8 r16 c' e' a' | b'8 r16 e' c'' b' |
}
themeEndLeft = {
  \clef bass a,16 e a r r8 | e,16 e gis r r8 | a,16 e a r r8 | R4. |
  a,16 e a r r8 | e,16 e gis r r8 |
}
answerRight = {
  e''8. g'16 f'' e'' | d''8. f'16 e'' d'' | c''8. e'16 d'' c'' | b'8 r16 e' e'' r |
  r16 e'' e''' r r dis'' |
}
answerLeft = {
  c16 g c' r r8 | g,16 g b r r8 | a,16 e a r r8 | e,16 e e' r r \clef treble e' |
  e''16 r r dis'' e'' r |
}

right = {
  \key a \minor \time 3/8
  \tempo "Poco moto"
  \partial 8 e''16 dis'' |
  \repeat volta 2 { \themeRight }
  \alternative { { a'4 e''16 dis'' | } { a'8 r16 b' c'' d'' | } }

  \repeat volta 2 {
    \answerRight e''8 r16 dis'' e'' dis'' | e''16 dis'' e'' b' d'' c'' |
    \themeEndRight
  }
  \alternative { { a'8 r16 b' c'' d'' | } { a'8 r16 <e' c''> <f' c''> <e' g' c''> | } }

  % The F major episode.
  c''4 f''16. e''32 | e''8 d'' bes''16. a''32 | a''16 g'' f'' e'' d'' c'' |
  bes'8 a' a'32 g' a' bes' | c''4 d''16 dis'' | e''8. e''16 f'' a' | c''4 d''16. b'32 |
  \repeat unfold 2 {
    c''32 g'' g' g'' a' g'' b' g'' c'' g'' d'' g'' |
    e''32 g'' c''' b'' a'' g'' f'' e'' d'' g'' f'' d'' |
  }
  e''32 f'' e'' dis'' e'' b' e'' dis'' e'' b' e'' dis'' | e''8. b'16 e'' dis'' |
  e''8. b'16 e'' dis'' | e''16 dis'' e'' dis'' e'' dis'' | e''16 dis'' e'' b' d'' c'' |

  \themeEndRight a'8 r16 b' c'' d'' |
  \answerRight e''16 r r dis'' e'' dis'' | e''16 dis'' e'' b' d'' c'' |
  \themeEndRight

  % Over the A pedal.
  a'8 r r | <e' g' bes' cis''>4. | <f' a' d''>4 <cis'' e''>16 <d'' f''> |
  <gis' d'' f''>4 q8 | <a' c'' e''>4. | <f' d''>4 <e' c''>16 <d' b'> |
  <c' fis' a'>4 <c' a'>8 | q8 <e' c''> <d' b'> | <c' a'>4. |
  <e' g' bes' cis''>4. | <f' a' d''>4 <cis'' e''>16 <d'' f''> | <d'' f''>4 q8 | q4. |
  <g' ees''>4 <f' d''>16 <ees' c''> | <d' f' bes'>4 <d' f' a'>8 |
  <d' f' gis'>4 q8 | <c' e' a'>4 r8 | <e' b'>8 r r |
  % Sounding an octave lower than printed.
  \tuplet 3/2 8 {
    a,16 c e a c' e' d' c' b | a c' e' a' c'' e'' d'' c'' b' |
    a' c'' e'' a'' c''' e''' d''' c''' b'' |
    bes'' a'' gis'' g'' fis'' f'' e'' dis'' d'' |
    cis'' c'' b' bes' a' gis' g' fis' f' |
  }

  \themeRight a'8 r16 b' c'' d'' |
  \answerRight e''16 r r dis'' e'' dis'' | e''16 dis'' e'' b' d'' c'' |
  \themeEndRight a'8 r \bar "|."
}

left = {
  \key a \minor \time 3/8 \clef bass
  \partial 8 r8 |
  \repeat volta 2 { \themeLeft }
  \alternative { { a,16 e a r r8 | } { a,16 e a r r8 | } }

  \repeat volta 2 {
    \answerLeft r16 dis'' e'' r r8 | R4. |
    \themeEndLeft
  }
  \alternative { { a,16 e a r r8 | } { a,16 e a <bes c'> <a c'> <g bes c'> | } }

  f16 a c' a c' a | f bes d' bes d' bes | f e' <f g bes> e' <f g bes> e' |
  f16 a c' a c' a | f a c' a c' a | e a c' a <d d'> f | g e' g e' g f' |
  \clef treble <c' e'>8 r16 <f' g'> <e' g'> <d' f' g'> | <c' e' g'>8 \clef bass <f a> <g b> |
  \clef treble c'8 r16 <f' g'> <e' g'> <d' f' g'> | <c' e' g'>8 \clef bass <f a> <g b> |
  <gis b>8 r r | R4. | R4. | R4. | R4. |

  \themeEndLeft a,16 e a r r8 |
  \answerLeft r16 dis'' e'' r r8 | R4. |
  \themeEndLeft

  \repeat unfold 30 a,16 |
  \repeat unfold 6 <d, a,>16 | \repeat unfold 6 <dis, a,>16 |
  <e, a,>16 q q q <e, gis,> q |
  % The edition's A1 an octave higher, on the A2 it doubles.
  \repeat unfold 24 a,16 |
  \repeat unfold 18 bes,16 | \repeat unfold 6 b,16 | c4 r8 | <e gis>8 r r |
  a,8 r <a c' e'> | q r q | q r q | q r r | R4. |

  \themeLeft a,16 e a r r8 |
  \answerLeft r16 dis'' e'' r r8 | R4. |
  \themeEndLeft a,8 r \bar "|."
}

music = \new PianoStaff << \new Staff \right \new Staff \left >>

\score { \music \layout { } }
% B is a quarter note: 83 a minute lasts the player's 720 ms.
\score { \unfoldRepeats \music \midi { \tempo 4 = 83 } }
