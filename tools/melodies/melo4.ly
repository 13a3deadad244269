\version "2.24.0"
% "Hummelflug": the Flight of the Bumblebee from Rimsky-Korsakov's opera "The Tale of
% Tsar Saltan", its whole melody line (111 bars), note for note after the reference
% named in README.md. Its rests are the reference's breaks, kept as rests.
% No octave moves: the melody lies between D sharp 3 and F6 (51..89), all of it on
% the keyboard (36..96).
% The left hand is ours, not the reference's: a light bass with short chords on the
% harmony, always below the melody (under the runs down to D sharp 3 only single
% bass notes), and a bass pulse where the melody breaks off.
% Tempo: Vivace, a quarter at 150. B is a half note of 800 ms, one tempo step (80 ms)
% over the player's 720, so the script opens with one T+ and gives it back at its
% end (720 ms would be a quarter at 167, 880 ms one at 136: no other step fits the
% Vivace). A sixteenth is exactly an eighth of B, so nothing is rounded.

\header {
  title = "Hummelflug"
  subtitle = "The Flight of the Bumblebee, from \"The Tale of Tsar Saltan\""
  composer = "Nikolai Rimsky-Korsakov"
  tagline = ##f
}

% The theme on E over A minor, as in bars 7 to 14 (bars 59 to 66 an octave higher).
themeA = {
  e'16 dis' d' cis' c' f' e' dis' | e' dis' d' cis' c' cis' d' dis' |
  e'16 dis' d' cis' c' f' e' dis' | e' dis' d' cis' c' cis' d' dis' |
  e'16 dis' d' cis' d' cis' c' b | c' cis' d' dis' e' f' e' dis' |
  e'16 dis' d' cis' d' cis' c' b | c' cis' d' dis' e' fis' g' gis' |
}
% Its answer on A over D minor, bars 15 to 18 (67 to 70 an octave higher).
headD = {
  a'16 gis' g' fis' f' bes' a' gis' | a' gis' g' fis' f' fis' g' gis' |
  a'16 gis' g' fis' f' bes' a' gis' | a' gis' g' fis' f' fis' g' gis' |
}
turnD = { a'16 gis' g' fis' g' fis' f' e' | f' fis' g' gis' a' bes' a' gis' | }
% The top statement, bars 75 to 78 and 87 to 90.
headHigh = {
  e'''16 dis''' d''' cis''' c''' f''' e''' dis''' |
  e''' dis''' d''' cis''' c''' cis''' d''' dis''' |
}
% The middle section after the top E, bars 79 to 85 and 91 to 97.
middle = {
  gis'16 a' ais' b' c'' cis'' | d'' cis'' c'' b' c'' b' ais' a' |
  gis'16 a' ais' b' c'' cis'' d'' dis'' | e'' f'' e'' dis'' e'' f'' e'' dis'' |
  e''8 gis'16 a' ais' b' c'' cis'' | d'' cis'' c'' b' c'' b' ais' a' |
  gis'16 a' ais' b' c'' cis'' d'' dis'' |
}
trillE = { e'16 f' e' dis' e' f' e' dis' | }

right = {
  \key a \minor \time 2/4
  % 1: the bee falls in from the top.
  \ottava #1 e'''16 dis''' d''' cis''' d''' cis''' c''' b'' | c''' b'' bes'' a'' gis'' g'' fis'' f'' |
  \ottava #0 e''16 dis'' d'' cis'' d'' cis'' c'' b' | c'' b' bes' a' gis' g' fis' f' |
  e'16 dis' d' cis' d' cis' c' b | e' dis' d' cis' d' cis' c' b |
  % 7
  \themeA
  % 15
  \headD \turnD \turnD
  % 23
  a'16 r r8 r4 | R2*3 |
  % 27
  a16 bes a gis a bes a gis | a bes a gis a bes a gis |
  a16 bes b c' cis' c' b bes | a bes b c' cis' c' b bes |
  % 31
  a16 r r8 r4 | R2*3 |
  % 35
  d'16 ees' d' cis' d' ees' d' cis' | d' ees' d' cis' d' ees' d' cis' |
  d'16 ees' e' f' fis' f' e' ees' | d' ees' e' f' fis' f' e' ees' |
  % 39: the theme on D.
  d''16 cis'' c'' b' bes' ees'' d'' cis'' | d'' cis'' c'' b' bes' b' c'' cis'' |
  d''16 cis'' c'' b' c'' b' bes' a' | bes' b' c'' cis'' c'' cis'' d'' dis'' |
  % 43
  e''16 dis'' d'' cis'' d'' cis'' c'' b' | c'' b' bes' a' gis' g' fis' f' |
  \trillE \trillE \trillE \trillE
  % 49
  e'16 dis' d' cis' d' cis' c' b | c' b bes a gis g fis f |
  \transpose c' c { \trillE \trillE \trillE \trillE }
  % 55: up to the theme an octave higher.
  e16 f fis g gis a ais b | c' cis' d' dis' e' f' fis' g' |
  gis'16 a' ais' b' c'' cis'' d'' dis'' | \transpose c' c'' \trillE
  % 59
  \transpose c c' { \themeA \headD \turnD }
  % 73
  a''16 gis'' g'' fis'' f'' fis'' g'' gis'' |
  \ottava #1 a''16 b'' c''' d''' e''' f''' e''' dis''' |
  % 75
  \headHigh \headHigh e'''8 \ottava #0 \middle
  % 86
  \ottava #1 e''16 fis'' gis'' a'' b'' c''' d''' e''' |
  % 87
  \headHigh \headHigh e'''8 \ottava #0 \middle
  % 98
  e''16 f'' e'' dis'' e'' fis'' g'' gis'' |
  a''16 gis'' g'' fis'' g'' fis'' f'' e'' | f'' e'' dis'' d'' cis'' c'' b' bes' |
  a'16 gis' g' fis' g' fis' f' e' | f' e' dis' d' cis' c' b bes |
  % 103
  a16 bes a gis a bes a gis | a bes a gis a r r8 |
  \trillE | e'16 f' e' dis' e' r r8 |
  % 107: the chromatic climb to the end.
  r4 e16 f fis g | gis a ais b c' cis' d' dis' |
  e'16 f' fis' g' gis' a' ais' b' | c'' cis'' d'' dis'' e'' fis'' g'' gis'' |
  a''16 r r8 r4 \bar "|."
}

% Our left hand, one pattern a bar: bass on each beat, a short chord after it.
aMin = { a,16 r <c e> r e, r <c e> r | }
aMinHigh = { a,16 r <a c' e'> r e r <a c' e'> r | }
aMaj = { a,16 r <cis e> r e, r <cis e> r | }
aMajHigh = { a,16 r <a cis' e'> r e r <a cis' e'> r | }
dMin = { d16 r <f a> r a, r <f a> r | }
dMinLow = { d,16 r <d f> r a, r <d f> r | }
dMinHigh = { d16 r <a d' f'> r a, r <a d' f'> r | }
dMaj = { d16 r <fis a> r a, r <fis a> r | }
gMin = { g,16 r <g bes> r d r <g bes> r | }
eMaj = { e,16 r <d gis> r b, r <d gis> r | }
eMajHigh = { e,16 r <gis b d'> r b, r <gis b d'> r | }
% Single notes where the melody runs too low for a chord, or breaks off.
eBass = { e,16 r8. b,16 r8. | }
dBass = { d16 r8. a,16 r8. | }

left = {
  \key a \minor \time 2/4 \clef bass
  R2*4 | \eMaj \eMaj
  % 7
  \aMin \aMin \aMin \aMin \aMin \eMaj \aMin \aMaj
  % 15
  \dMin \dMin \dMin \dMin \dMin \aMaj \dMin \aMaj
  % 23
  \dBass \dBass \dBass \dBass
  \dMinLow \dMinLow \dMinLow \dMinLow
  % 31
  \dBass \dBass \dBass \dBass
  \gMin \gMin \gMin \gMin
  % 39
  \gMin \dMaj \gMin \eMaj
  \eMaj \eMaj \eMaj \eMaj \eMaj \eMaj
  % 49
  \eMaj \eBass \eBass \eBass \eBass \eBass \eBass \eMaj \eMaj \eMaj
  % 59
  \aMinHigh \aMinHigh \aMinHigh \aMinHigh \aMinHigh \eMajHigh \aMinHigh \aMajHigh
  % 67
  \dMinHigh \dMinHigh \dMinHigh \dMinHigh \dMinHigh \aMajHigh \dMinHigh \eMajHigh
  % 75
  \aMinHigh \aMinHigh \aMinHigh \aMinHigh
  \repeat unfold 8 \eMajHigh
  % 87
  \aMinHigh \aMinHigh \aMinHigh \aMinHigh
  \repeat unfold 8 \eMajHigh
  % 99
  \dMinHigh \aMajHigh \dMin \aMaj
  % 103
  \dMinLow | d,16 r <d f> r a, r r8 |
  \eMaj | e,16 r <d gis> r b, r r8 |
  % 107
  r4 e,16 r r8 | \eMaj \eMaj \eMaj
  <a, e a c'>16 r r8 r4 \bar "|."
}

music = \new PianoStaff << \new Staff \right \new Staff \left >>

\score { \music \layout { } }
% B is a half note: at a quarter of 150 it lasts 800 ms, one step over the player's 720.
\score { \music \midi { \tempo 4 = 150 } }
